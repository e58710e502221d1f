#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/RecordingDC.h"
#include "platform/html/HtmlControl.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/platform/html/RecordingHtmlEvents.h"
#include "tests/support/ui/UiTest.h"

namespace htmltest {
namespace {

class HeadlessHtmlControlTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        view_ = plat::HtmlControl::Create(parent_, {0, 0, 300, 200}, 10163, events_);
        ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\信息\\"));
        Write("C:\\JolenStar\\信息\\首页.htm",
              "<html><head><meta charset=gb2312><title>首页</title></head><body>"
              "<p>今日<b>要闻</b></p><a href=\"第二页.htm\">下一页</a> <a href=\"x&page&市场\">市场</a>"
              "<a href=\"ftp://host/x\">ftp</a></body></html>");
        Write("C:\\JolenStar\\信息\\第二页.htm", "<title>第二页</title><p>second page</p>");
    }

    static void Write(const char* path, const std::string& bytes) {
        ASSERT_TRUE(plat::ReplaceFileContents(path, bytes));
    }

    HWND parent_;
    RecordingHtmlEvents events_;
    std::unique_ptr<plat::HtmlControl> view_;
};

TEST_F(HeadlessHtmlControlTest, IsAChildWindowWithItsControlId) {
    ASSERT_TRUE(IsWindow(view_->Window()));
    EXPECT_EQ(GetParent(view_->Window()), parent_);
    EXPECT_EQ(GetDlgCtrlID(view_->Window()), 10163);
}

TEST_F(HeadlessHtmlControlTest, NavigatingALocalGbkPageReportsEachStepInOrder) {
    ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\信息\\首页.htm"));
    const std::string url = "C:\\JolenStar\\信息\\首页.htm";
    EXPECT_EQ(events_.log, (std::vector<std::string>{"before " + url, "navigated " + url, "title 首页",
                                                     "complete " + url}));
    EXPECT_EQ(view_->Url().str(), url);
    EXPECT_EQ(view_->Title().str(), "首页");
    EXPECT_TRUE(view_->FindText("要闻"));
    EXPECT_FALSE(view_->FindText("没有"));
    const auto links = view_->Links();
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].href.str(), "第二页.htm");
    EXPECT_EQ(links[0].text.str(), "下一页");
    EXPECT_EQ(links[1].href.str(), "x&page&市场");
}

TEST_F(HeadlessHtmlControlTest, ACancelledNavigationKeepsThePage) {
    ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\信息\\首页.htm"));
    events_.log.clear();
    events_.refuse = "x&page";
    EXPECT_FALSE(view_->ClickLink(1));
    EXPECT_EQ(events_.log, std::vector<std::string>{"before C:\\JolenStar\\信息\\x&page&市场"});
    EXPECT_EQ(view_->Title().str(), "首页");
    EXPECT_FALSE(view_->CanGoBack());
}

TEST_F(HeadlessHtmlControlTest, ALinkClickNavigatesAndHistoryGoesBackAndForth) {
    ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\信息\\首页.htm"));
    events_.log.clear();
    ASSERT_TRUE(view_->ClickLink(0));
    const std::string second = "C:\\JolenStar\\信息\\第二页.htm";
    EXPECT_EQ(events_.log, (std::vector<std::string>{"before " + second, "navigated " + second, "title 第二页",
                                                     "complete " + second}));
    EXPECT_TRUE(view_->CanGoBack());
    EXPECT_FALSE(view_->CanGoForward());
    ASSERT_TRUE(view_->GoBack());
    EXPECT_EQ(view_->Title().str(), "首页");
    EXPECT_TRUE(view_->CanGoForward());
    ASSERT_TRUE(view_->GoForward());
    EXPECT_EQ(view_->Title().str(), "第二页");
    EXPECT_FALSE(view_->GoForward());
}

TEST_F(HeadlessHtmlControlTest, MissingFilesAndOtherSchemesAreNavigationErrors) {
    ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\信息\\首页.htm"));
    for (const char* url : {"C:\\JolenStar\\信息\\没有.htm", "ftp://host/x", "javascript:alert(1)"}) {
        events_.log.clear();
        EXPECT_FALSE(view_->Navigate(url)) << url;
        EXPECT_EQ(events_.log, (std::vector<std::string>{std::string("before ") + url, std::string("error ") + url}));
        EXPECT_EQ(view_->Title().str(), "首页");
    }
}

TEST_F(HeadlessHtmlControlTest, FileUrlsAndAboutBlankLoad) {
    ASSERT_TRUE(view_->Navigate("file:///C:/JolenStar/信息/第二页.htm"));
    EXPECT_EQ(view_->Title().str(), "第二页");
    ASSERT_TRUE(view_->Navigate("about:blank"));
    EXPECT_EQ(view_->Text().str(), "");
}

TEST_F(HeadlessHtmlControlTest, AnHtmlStringLoadsAsAboutBlankWithoutAskingTheHost) {
    view_->LoadHtml("<html><body><p>公告</p></body></html>");
    EXPECT_EQ(events_.log, (std::vector<std::string>{"navigated about:blank", "title about:blank",
                                                     "complete about:blank"}));
    EXPECT_EQ(view_->Text().str(), "公告");
}

TEST_F(HeadlessHtmlControlTest, PagesDecodeByTheirCharset) {
    // UTF-8 declared, GBK undeclared, and UTF-8 undeclared.
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"<meta charset=utf-8><p>\xE8\xA1\x8C\xE6\x83\x85</p>", "行情"},
        {"<p>\xD0\xD0\xC7\xE9</p>", "行情"},
        {"<p>\xE8\xA1\x8C\xE6\x83\x85</p>", "行情"},
    };
    for (const auto& c : cases) {
        Write("C:\\JolenStar\\page.htm", c.bytes);
        ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\page.htm"));
        EXPECT_EQ(view_->Text().str(), c.text) << c.bytes;
    }
}

TEST_F(HeadlessHtmlControlTest, EditingCommandsFormatTheSelectionAndTheHtmlReadsBack) {
    view_->SetDocumentHtml("<html><body><p>今日要闻一则</p></body></html>");
    ASSERT_TRUE(view_->SelectText("要闻"));
    EXPECT_FALSE(view_->ExecCommand("Bold", "")) << "not editable yet";
    view_->SetEditable(true);
    EXPECT_TRUE(view_->ExecCommand("Bold", ""));
    EXPECT_TRUE(view_->ExecCommand("ForeColor", "#ff0000"));
    EXPECT_TRUE(view_->ExecCommand("JustifyCenter", ""));
    EXPECT_FALSE(view_->ExecCommand("FontName", "")) << "needs a value";
    EXPECT_FALSE(view_->ExecCommand("NoSuchCommand", ""));
    const std::string html = view_->DocumentHtml().str();
    EXPECT_NE(html.find("<p align=\"center\">今日<b><font color=\"#ff0000\">要闻</font></b>一则</p>"),
              std::string::npos)
        << html;
}

TEST_F(HeadlessHtmlControlTest, ListsRulesAndDeletionReplaceTheSelection) {
    view_->SetEditable(true);
    const struct {
        const char* command;
        const char* expected;
    } cases[] = {
        {"InsertUnorderedList", "<p>甲<ul><li>乙</li></ul>丙</p>"},
        {"InsertOrderedList", "<p>甲<ol><li>乙</li></ol>丙</p>"},
        {"InsertHorizontalRule", "<p>甲<hr>丙</p>"},
        {"Delete", "<p>甲丙</p>"},
        {"CreateLink", "<p>甲<a href=\"x.htm\">乙</a>丙</p>"},
    };
    for (const auto& c : cases) {
        view_->SetDocumentHtml("<p>甲乙丙</p>");
        ASSERT_TRUE(view_->SelectText("乙"));
        ASSERT_TRUE(view_->ExecCommand(c.command, "x.htm")) << c.command;
        EXPECT_NE(view_->DocumentHtml().str().find(c.expected), std::string::npos)
            << c.command << ": " << view_->DocumentHtml().str();
    }
}

TEST_F(HeadlessHtmlControlTest, FindingTextIgnoresAsciiCaseButNotGbkTrailBytes) {
    // The trail byte of "\xD6\x41" reads as "A"; "\xD6\x61" is another character.
    view_->LoadHtml("<p>Quote \xD6\x41</p>");
    EXPECT_TRUE(view_->FindText("QUOTE"));
    EXPECT_TRUE(view_->FindText("\xD6\x41"));
    EXPECT_FALSE(view_->FindText("\xD6\x61"));
}

TEST_F(HeadlessHtmlControlTest, ThePageIsDrawnAsTextWithLinksAndAClickOnALinkFollowsIt) {
    ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\信息\\首页.htm"));
    events_.log.clear();
    const auto texts = PaintRecorded(view_->Window())->RecordsOf(plat::DrawOp::Text);
    std::vector<std::string> drawn;
    for (const auto& text : texts) drawn.push_back(text.text + (text.color == RGB(0, 0, 255) ? " (link)" : ""));
    EXPECT_EQ(drawn, (std::vector<std::string>{"今日要闻", "下一页 (link)", " ", "市场 (link)", "ftp (link)"}));
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_LT(texts[0].rect.bottom, texts[1].rect.bottom) << "the paragraph has a line of its own";
    Click(view_->Window(), {texts[1].rect.left + 2, texts[1].rect.top + 2});
    const std::string second = "C:\\JolenStar\\信息\\第二页.htm";
    ASSERT_FALSE(events_.log.empty());
    EXPECT_EQ(events_.log.front(), "before " + second);
    EXPECT_EQ(view_->Title().str(), "第二页");
}

TEST_F(HeadlessHtmlControlTest, ZoomStaysWithinItsLevels) {
    view_->SetZoom(9);
    EXPECT_EQ(view_->Zoom(), 4);
    view_->SetZoom(-1);
    EXPECT_EQ(view_->Zoom(), 0);
}

}  // namespace
}  // namespace htmltest
