/*
 * Drives an HTML view without a screen through navigation, drawing, mouse and keyboard input,
 * forms, archives, saving and printing, and checks what it tells its host. Each test starts with a
 * fresh view and two linked pages on disk. The host is a recorder: its log is the main evidence,
 * so tests clear it after the opening navigation to see just the step under test. The recorder
 * also steers the view, as its fields refuse an address, cancel error pages or name the view for a
 * new window. Local pages are complete when Navigate returns, while pages from the test server
 * have to be waited for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi/RecordingDC.h"
#include "platform/html/HtmlControl.h"
#include "platform/html/HtmlResources.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/platform/html/RecordingHtmlEvents.h"
#include "tests/support/httpserver/HttpTestServer.h"
#include "tests/support/ui/UiTest.h"
#include "tests/support/ui/WaitUntil.h"

namespace htmltest {
namespace {

// Text literals here are GBK bytes, as the view's own strings are: the saved page labelled GBK is
// searched for them directly. UTF-8 input is therefore spelled out as escapes.
class HeadlessHtmlControlTest : public testsupport::UiTest {
protected:
    // The base class is called by hand because an override replaces it. A failed ASSERT in here
    // keeps the test body from running, so tests can rely on the window, the view and both pages.
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        view_ = plat::HtmlControl::Create(parent_, {0, 0, 300, 200}, 10163, events_);
        ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\信息\\"));
        // Tests address these links by index: 0 leads to the second page, 1 has an address with
        // ampersands that no written file answers to, and 2 uses a scheme the view refuses. Adding
        // or moving a link changes the indexes and the drawn texts that several tests expect.
        Write("C:\\JolenStar\\信息\\首页.htm",
              "<html><head><meta charset=gb2312><title>首页</title></head><body>"
              "<p>今日<b>要闻</b></p><a href=\"第二页.htm\">下一页</a> <a href=\"x&page&市场\">市场</a>"
              "<a href=\"ftp://host/x\">ftp</a></body></html>");
        Write("C:\\JolenStar\\信息\\第二页.htm", "<title>第二页</title><p>second page</p>");
    }

    // An ASSERT leaves just the function it stands in, so after a failed write the calling test
    // still goes on and may report follow-up failures.
    static void Write(const char* path, const std::string& bytes) {
        ASSERT_TRUE(plat::ReplaceFileContents(path, bytes));
    }

    HWND parent_;
    // Declared before the view that reports to it, so it is destroyed after the view and is still
    // there for anything told during the view's end.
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
    // The log is compared right after Navigate, with no waiting, so a local page must load within
    // the call. Comparing the whole log also shows that a first page reports no change of the back
    // or forward state.
    EXPECT_EQ(events_.log,
              (std::vector<std::string>{"before " + url, "navigated " + url, "title 首页", "complete " + url}));
    EXPECT_EQ(view_->Url().str(), url);
    EXPECT_EQ(view_->Title().str(), "首页");
    EXPECT_TRUE(view_->FindText("要闻"));
    EXPECT_FALSE(view_->FindText("没有"));
    const auto links = view_->Links();
    ASSERT_EQ(links.size(), 3u);
    // Links give their address as the page wrote it. It is resolved against the page's folder only
    // when followed, as the "before" entries of the click tests show.
    EXPECT_EQ(links[0].href.str(), "第二页.htm");
    EXPECT_EQ(links[0].text.str(), "下一页");
    EXPECT_EQ(links[1].href.str(), "x&page&市场");
}

TEST_F(HeadlessHtmlControlTest, ACancelledNavigationKeepsThePage) {
    ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\信息\\首页.htm"));
    events_.log.clear();
    // A part of the address is enough here to refuse it, while the log shows the full one,
    // resolved against the page's folder.
    events_.refuse = "x&page";
    EXPECT_FALSE(view_->ClickLink(1));
    // The question to the host is the single entry: a refused navigation reports no "navigated",
    // "title" or "complete", and it adds no step to the history.
    EXPECT_EQ(events_.log, std::vector<std::string>{"before C:\\JolenStar\\信息\\x&page&市场"});
    EXPECT_EQ(view_->Title().str(), "首页");
    EXPECT_FALSE(view_->CanGoBack());
}

TEST_F(HeadlessHtmlControlTest, ALinkClickNavigatesAndHistoryGoesBackAndForth) {
    ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\信息\\首页.htm"));
    events_.log.clear();
    ASSERT_TRUE(view_->ClickLink(0));
    const std::string second = "C:\\JolenStar\\信息\\第二页.htm";
    // The second page is the first one with something behind it, so "back on" comes now, after
    // "complete". Forward stays off and is not reported.
    EXPECT_EQ(events_.log, (std::vector<std::string>{"before " + second, "navigated " + second, "title 第二页",
                                                     "complete " + second, "back on"}));
    EXPECT_TRUE(view_->CanGoBack());
    EXPECT_FALSE(view_->CanGoForward());
    events_.log.clear();
    ASSERT_TRUE(view_->GoBack());
    EXPECT_EQ(view_->Title().str(), "首页");
    EXPECT_TRUE(view_->CanGoForward());
    // Only the end of the log is compared, which leaves open how the page itself is reported on
    // the way back. From the second of two pages, going back leaves nothing behind and one page
    // ahead, so both states change.
    EXPECT_EQ(std::vector<std::string>(events_.log.end() - 2, events_.log.end()),
              (std::vector<std::string>{"back off", "forward on"}));
    ASSERT_TRUE(view_->GoForward());
    EXPECT_EQ(view_->Title().str(), "第二页");
    // The second page is the newest step, so there is nothing further ahead and the call fails
    // without leaving the page.
    EXPECT_FALSE(view_->GoForward());
}

TEST_F(HeadlessHtmlControlTest, FailedNavigationsTellTheirCodeAndShowAnErrorPageUnlessTheHostCancels) {
    const struct {
        const char* url;
        const char* code;
        bool errorPage;  // refused addresses keep the page
    } cases[] = {
        {"C:\\JolenStar\\信息\\没有.htm", "800C0006", true},
        {"res://JolenStar.exe/999", "800C0006", true},
        {"ftp://host/x", "800C000D", false},
    };
    for (const auto& c : cases) {
        // Three addresses, each with and without the host's cancel, make six runs. The home page
        // is loaded anew in each, so that a kept page can be told from an error page left by the
        // run before.
        for (const bool cancel : {true, false}) {
            ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\信息\\首页.htm"));
            events_.log.clear();
            events_.cancelErrors = cancel;
            // The call fails even where an error page is then shown: the result tells whether the
            // wanted page loaded, not whether the view changed.
            EXPECT_FALSE(view_->Navigate(c.url)) << c.url;
            ASSERT_GE(events_.log.size(), 2u);
            // Entry 0 is the question to the host, so the error comes directly after it.
            EXPECT_EQ(events_.log[1], std::string("error ") + c.url + " " + c.code);
            // For the missing file without a cancel this is true, and both title and address
            // change to those of the failure. For the ftp address it is false either way, so the
            // home page stays with its own address.
            const bool shown = !cancel && c.errorPage;
            EXPECT_EQ(view_->Title().str(), shown ? "无法显示网页" : "首页") << c.url << " cancel " << cancel;
            EXPECT_EQ(view_->Url().str(), shown ? c.url : "C:\\JolenStar\\信息\\首页.htm");
        }
    }
}

TEST_F(HeadlessHtmlControlTest, BuiltInPagesAndFilesOfAnyNameShowAsHtml) {
    plat::HtmlResources::Register(10045, "<title>添加账户</title><p>账户</p>");
    ASSERT_TRUE(view_->LoadFromResource(10045));
    // The registered number becomes the last part of the address, under the program's own name.
    // The same number under another program's name is not found, as the last check shows.
    EXPECT_EQ(view_->Url().str(), "res://JolenStar.exe/10045");
    EXPECT_EQ(view_->Title().str(), "添加账户");
    // The extension says nothing about HTML, yet the content is parsed as a page and its title is
    // left out of the text.
    Write("C:\\JolenStar\\Notice.cfg", "<html><title>公告</title><p>最新公告</p></html>");
    ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\Notice.cfg"));
    EXPECT_EQ(view_->Text().str(), "最新公告");
    EXPECT_FALSE(view_->Navigate("res://Other.exe/10045"));
}

TEST_F(HeadlessHtmlControlTest, FileUrlsAndAboutBlankLoad) {
    // The URL's forward slashes must lead to the file that was written with a backslash path in
    // SetUp.
    ASSERT_TRUE(view_->Navigate("file:///C:/JolenStar/信息/第二页.htm"));
    EXPECT_EQ(view_->Title().str(), "第二页");
    ASSERT_TRUE(view_->Navigate("about:blank"));
    EXPECT_EQ(view_->Text().str(), "");
}

TEST_F(HeadlessHtmlControlTest, AnHtmlStringLoadsAsAboutBlankWithoutAskingTheHost) {
    view_->LoadHtml("<html><body><p>公告</p></body></html>");
    // There is no "before" entry, so the host can't refuse a page given as a string. The string
    // has no title, and the address stands in for it in the "title" entry.
    EXPECT_EQ(events_.log,
              (std::vector<std::string>{"navigated about:blank", "title about:blank", "complete about:blank"}));
    EXPECT_EQ(view_->Text().str(), "公告");
}

TEST_F(HeadlessHtmlControlTest, PagesDecodeByTheirCharset) {
    // UTF-8 declared, GBK undeclared, UTF-8 undeclared, and GBK undeclared
    // whose bytes are valid UTF-8 of two-byte characters.
    const struct {
        // In the second case 0xD0 can't continue a UTF-8 character, so the bytes must be GBK. The
        // last is the hard one: CD BC and C6 AC also read as U+037C and U+01AC, so being valid
        // UTF-8 is not enough to choose it. The third case, of three-byte characters, is still
        // taken as UTF-8.
        std::string bytes;
        std::string text;
    } cases[] = {
        {"<meta charset=utf-8><p>\xE8\xA1\x8C\xE6\x83\x85</p>", "行情"},
        {"<p>\xD0\xD0\xC7\xE9</p>", "行情"},
        {"<p>\xE8\xA1\x8C\xE6\x83\x85</p>", "行情"},
        {"<p>\xCD\xBC\xC6\xAC</p>", "图片"},
    };
    for (const auto& c : cases) {
        // The same file is overwritten in each round, so Navigate also has to read it again
        // instead of showing what it had before.
        Write("C:\\JolenStar\\page.htm", c.bytes);
        ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\page.htm"));
        EXPECT_EQ(view_->Text().str(), c.text) << c.bytes;
    }
}

TEST_F(HeadlessHtmlControlTest, FindingTextIgnoresAsciiCaseButNotGbkTrailBytes) {
    // The trail byte of "\xD6\x41" reads as "A"; "\xD6\x61" is another character.
    view_->LoadHtml("<p>Quote \xD6\x41</p>");
    EXPECT_TRUE(view_->FindText("QUOTE"));
    EXPECT_TRUE(view_->FindText("\xD6\x41"));
    // Folding case byte by byte would turn 0x41 into 0x61 inside the character and find this one
    // by mistake. The search has to step over GBK pairs as wholes.
    EXPECT_FALSE(view_->FindText("\xD6\x61"));
}

TEST_F(HeadlessHtmlControlTest, ThePageIsDrawnAsTextWithLinksAndAClickOnALinkFollowsIt) {
    ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\信息\\首页.htm"));
    events_.log.clear();
    // The recorded rectangles also tell where to click, so the page is painted before the click
    // and must not be laid out differently in between.
    const auto texts = PaintRecorded(view_->Window())->RecordsOf(plat::DrawOp::Text);
    std::vector<std::string> drawn;
    for (const auto& text : texts) drawn.push_back(text.text + (text.color == RGB(0, 0, 255) ? " (link)" : ""));
    // Text and bold text of one paragraph come as one record. The blank between the first two
    // links is a record of its own and not in link colour; the last two links have no blank
    // between them in the page, so none is drawn.
    EXPECT_EQ(drawn, (std::vector<std::string>{"今日要闻", "下一页 (link)", " ", "市场 (link)", "ftp (link)"}));
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_LT(texts[0].rect.bottom, texts[1].rect.bottom) << "the paragraph has a line of its own";
    // Two pixels in from the corner is inside the link's text and not on its edge.
    Click(view_->Window(), {texts[1].rect.left + 2, texts[1].rect.top + 2});
    const std::string second = "C:\\JolenStar\\信息\\第二页.htm";
    ASSERT_FALSE(events_.log.empty());
    EXPECT_EQ(events_.log.front(), "before " + second);
    EXPECT_EQ(view_->Title().str(), "第二页");
}

TEST_F(HeadlessHtmlControlTest, ZoomStaysWithinItsLevelsAndSizesTheText) {
    view_->LoadHtml("<p>行情</p>");
    std::vector<LONG> heights;
    for (const int level : {-1, 2, 9}) {
        view_->SetZoom(level);
        const auto texts = PaintRecorded(view_->Window())->RecordsOf(plat::DrawOp::Text);
        ASSERT_EQ(texts.size(), 1u);
        heights.push_back(texts[0].rect.bottom - texts[0].rect.top);
    }
    // The last level asked for was 9, so it was cut to the highest, 4. How far -1 is raised is not
    // checked here, only that its text is smaller than at level 2.
    EXPECT_EQ(view_->Zoom(), 4);
    EXPECT_LT(heights[0], heights[1]);
    EXPECT_LT(heights[1], heights[2]);
}

TEST_F(HeadlessHtmlControlTest, TabMovesBetweenLinksAndEnterFollowsTheFocusedOne) {
    ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\信息\\首页.htm"));
    view_->Focus();
    // Without this answer a dialog would use Tab to move between its controls, and the links could
    // never be reached by key.
    EXPECT_EQ(SendMessage(view_->Window(), WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, DLGC_WANTTAB);
    // The focus goes to link 0, then to link 1, and with Shift held back to link 0. Enter must
    // then open the second page; had Shift been ignored, it would follow another link.
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    backend_->KeyDown(VK_SHIFT);
    PressKey(VK_TAB);
    backend_->KeyUp(VK_SHIFT);
    events_.log.clear();
    PressKey(VK_RETURN);
    ASSERT_FALSE(events_.log.empty());
    EXPECT_EQ(events_.log.front(), "before C:\\JolenStar\\信息\\第二页.htm");
    EXPECT_EQ(view_->Title().str(), "第二页");
}

TEST_F(HeadlessHtmlControlTest, FormsSendTheirFieldsTypedIntoByGetOrPost) {
    // The two gaps take the method and the target. The fields cover what a form must send or leave
    // out: a hidden value, typed text, an unchecked and a checked box, a chosen option and the
    // button.
    const char* form =
        "<form action=\"add.htm\" method=%s target=%s><input name=ZelAddUsrCommand type=hidden value=1>"
        "<input name=user><input type=checkbox name=a value=x><input type=checkbox name=b checked>"
        "<select name=limit><option>1<option selected value=3>三</select>"
        "<input type=submit name=go value=确定></form>";
    Write("C:\\JolenStar\\信息\\add.htm", "<title>added</title>");
    const struct {
        const char* method;
        const char* target;
        // The unchecked box a is missing, b has no value of its own and sends "on", and limit
        // sends the option's value 3, not its text. Characters outside ASCII are percent-encoded
        // from their GBK bytes, so the typed one becomes %D5%C5. With get the fields join the
        // address; with post they go separately.
        std::string before;
    } cases[] = {
        {"get", "_self",
         "before C:\\JolenStar\\信息\\add.htm?ZelAddUsrCommand=1&user=a%D5%C5&b=on&limit=3&go=%C8%B7%B6%A8 "
         "target _self"},
        {"post", "\"\"",
         "before C:\\JolenStar\\信息\\add.htm post ZelAddUsrCommand=1&user=a%D5%C5&b=on&limit=3&go=%C8%B7%B6%A8"},
    };
    for (const auto& c : cases) {
        // A longer form needs a larger buffer, as snprintf would cut the page off without an
        // error.
        char page[512];
        std::snprintf(page, sizeof page, form, c.method, c.target);
        Write("C:\\JolenStar\\信息\\form.htm", page);
        ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\信息\\form.htm"));
        view_->Focus();
        // Focusing the view does not yet put the caret in a field. The first Tab does, and it
        // passes over the hidden input that comes first in the form.
        EXPECT_FALSE(view_->FocusInTextInput());
        PressKey(VK_TAB);
        EXPECT_TRUE(view_->FocusInTextInput());
        // The first Backspace must take both bytes of the last character and the second the b,
        // which leaves "a". With the character typed again the field sends a%D5%C5; a Backspace
        // that took one byte would leave half a character behind.
        Type("ab张");
        PressKey(VK_BACK);
        PressKey(VK_BACK);
        Type("张");
        events_.log.clear();
        // Enter in the text field sends the form as its button would, which is why the button's
        // own name and value are among the fields.
        PressKey(VK_RETURN);
        ASSERT_FALSE(events_.log.empty()) << c.method;
        EXPECT_EQ(events_.log.front(), c.before);
        EXPECT_EQ(view_->Title().str(), "added");
    }
}

TEST_F(HeadlessHtmlControlTest, ThePointerOverALinkShowsItsAddressAsStatusText) {
    ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\信息\\首页.htm"));
    const auto texts = PaintRecorded(view_->Window())->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 5u);
    events_.log.clear();
    // Three moves give two entries: entering the link tells its resolved address, moving on within
    // it tells nothing, and leaving it for the paragraph clears the status with an empty text.
    Move(view_->Window(), {texts[1].rect.left + 2, texts[1].rect.top + 2});
    Move(view_->Window(), {texts[1].rect.left + 4, texts[1].rect.top + 2});
    Move(view_->Window(), {texts[0].rect.left + 2, texts[0].rect.top + 2});
    EXPECT_EQ(events_.log, (std::vector<std::string>{"status C:\\JolenStar\\信息\\第二页.htm", "status "}));
}

TEST_F(HeadlessHtmlControlTest, ALinkToAnotherWindowAsksTheHostWhereToShowIt) {
    Write("C:\\JolenStar\\信息\\blank.htm", "<a href=\"第二页.htm\" target=_blank>新窗口</a>");
    const std::string second = "C:\\JolenStar\\信息\\第二页.htm";
    RecordingHtmlEvents otherEvents;
    // Created after its own recorder so that it is destroyed first. With two recorders the test
    // can tell which view asked what.
    auto other = plat::HtmlControl::Create(parent_, {0, 0, 100, 100}, 2, otherEvents);

    ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\信息\\blank.htm"));
    events_.newWindowView = other.get();
    events_.log.clear();
    EXPECT_TRUE(view_->ClickLink(0));
    // This view's host hears of the new window alone. The loading is then the other view's
    // business, which asks its own host before it goes on.
    EXPECT_EQ(events_.log, std::vector<std::string>{"new window " + second});
    EXPECT_EQ(other->Title().str(), "第二页");
    EXPECT_EQ(otherEvents.log.front(), "before " + second);

    // The recorder holds a plain pointer to the other view, which ends with this test, and the
    // next two cases need a host that offers no view.
    events_.newWindowView = nullptr;
    events_.cancelNewWindows = true;
    EXPECT_FALSE(view_->ClickLink(0));
    EXPECT_EQ(view_->Url().str(), "C:\\JolenStar\\信息\\blank.htm") << "still the page with the link";

    // Neither: a window of the view's own shows the page under its title.
    events_.cancelNewWindows = false;
    EXPECT_TRUE(view_->ClickLink(0));
    std::vector<std::string> titles;
    // The callback can't capture, so the list travels through the LPARAM. It returns TRUE to go on
    // to the next window; FALSE would end the search early.
    EnumWindows(
        [](HWND hwnd, LPARAM found) {
            char title[64] = {};
            GetWindowText(hwnd, title, sizeof title);
            reinterpret_cast<std::vector<std::string>*>(found)->push_back(title);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&titles));
    EXPECT_NE(std::find(titles.begin(), titles.end(), "第二页"), titles.end());
}

TEST_F(HeadlessHtmlControlTest, WebPagesComeThroughTheHttpClient) {
    testsupport::HttpTestServer server;
    server.ServeFile("/a.htm", "<title>网页</title><form method=post action=b.htm><input name=q value=1></form>");
    server.ServeFile("/b.htm", "<title>second</title>");
    server.Answer("/gone.htm", testsupport::HttpAnswer::Plain(404, "<title>not here</title>"));
    const std::string first = server.Url("/a.htm");
    // True means only that the request is under way. The title can't be read until "complete" has
    // been logged, so the test waits for that.
    ASSERT_TRUE(view_->Navigate(first.c_str()));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return events_.Has("complete " + first); }, "the web page"));
    EXPECT_EQ(view_->Title().str(), "网页");

    view_->Focus();
    // Tab reaches the page's single field, and Enter sends the form although it has no submit
    // button.
    PressKey(VK_TAB);
    PressKey(VK_RETURN);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return view_->Title().str() == "second"; }, "the form's answer"));
    // One request for the page and one for the form, so neither was fetched twice and index 1 is
    // the form's.
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].method, "POST");
    EXPECT_EQ(server.Requests()[1].body, "q=1");

    events_.log.clear();
    const std::string gone = server.Url("/gone.htm");
    // A missing web page still starts well, because the server's answer comes later. A missing
    // local file makes the same call fail at once.
    ASSERT_TRUE(view_->Navigate(gone.c_str()));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return events_.Has("complete " + gone); }, "the error page"));
    // The code is written in hexadecimal: 0x194 is 256 + 144 + 4 = 404, the status the server
    // gave.
    EXPECT_TRUE(events_.Has("error " + gone + " 194"));
    EXPECT_EQ(view_->Title().str(), "not here") << "the server's own page";
}

TEST_F(HeadlessHtmlControlTest, PageArchivesOpenWithTheirPage) {
    const struct {
        const char* name;
        // In the first archive the boundary itself begins with two dashes, so its separator lines
        // begin with four. In the second the start parameter names the part with the matching
        // Content-ID, so the part titled "first" must be passed over though it comes first.
        std::string bytes;
        const char* title;
    } cases[] = {
        // Quoted-printable GB2312 with a folded header and an image after.
        {"a.mht",
         "MIME-Version: 1.0\r\nContent-Type: multipart/related;\r\n\tboundary=\"--b1\"\r\n\r\n"
         "----b1\r\nContent-Type: text/html; charset=\"gb2312\"\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
         "<title>=D0=D0=C7=E9</title><p>=C4=DA=\r\n=C8=DD</p>\r\n"
         "----b1\r\nContent-Type: image/gif\r\nContent-Transfer-Encoding: base64\r\n\r\nR0lGODlh\r\n----b1--\r\n",
         "行情"},
        // Base64 UTF-8, the page named as the start.
        {"b.mhtml",
         "Content-Type: multipart/related; start=\"<p2>\"; boundary=x\r\n\r\n--x\r\nContent-Type: text/html\r\n\r\n"
         "<title>first</title>\r\n--x\r\nContent-ID: <p2>\r\nContent-Type: text/html; charset=utf-8\r\n"
         "Content-Transfer-Encoding: base64\r\n\r\nPHRpdGxlPuihjOaDhTwvdGl0bGU+\r\n--x--\r\n",
         "行情"},
        // No archive after all: the bytes are the page.
        {"c.mht", "<title>plain</title>", "plain"},
    };
    for (const auto& c : cases) {
        const std::string path = std::string("C:\\JolenStar\\") + c.name;
        Write(path.c_str(), c.bytes);
        ASSERT_TRUE(view_->Navigate(path.c_str())) << c.name;
        EXPECT_EQ(view_->Title().str(), c.title) << c.name;
    }
    // The view still shows the last case, which has a title and no body text.
    EXPECT_EQ(view_->Text().str(), "");
    // The paragraph is split by "=" at the end of a line, a soft break that must vanish in
    // decoding. Its four bytes then join into two characters.
    ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\a.mht"));
    EXPECT_EQ(view_->Text().str(), "内容");
}

TEST_F(HeadlessHtmlControlTest, APageIsSavedInGbkAndPrintedOnAsManyPagesAsItTakes) {
    view_->LoadHtml(
        "<html><head><meta charset=utf-8><title>存</title></head><body><p>\xE8\xA1\x8C\xE6\x83\x85</p></body></html>");
    ASSERT_TRUE(view_->SaveAs("C:\\JolenStar\\saved.htm"));
    const std::string saved = plat::ReadFileContents("C:\\JolenStar\\saved.htm").value_or("");
    // The bytes are converted on saving, so the page's own charset label has to change with them.
    // With the old utf-8 label kept, the file would be decoded wrongly when opened again, which
    // the Navigate below checks.
    EXPECT_NE(saved.find("charset=GBK"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("utf-8"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<p>行情</p>"), std::string::npos) << saved;
    ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\saved.htm"));
    EXPECT_EQ(view_->Text().str(), "行情");

    // Counts the page objects of a PDF. The text searched for also begins "/Type /Pages", the node
    // that groups the pages, so twelve characters are compared to leave that one out.
    const auto pages = [](const std::string& pdf) {
        std::size_t count = 0;
        for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
            if (pdf.compare(at, 12, "/Type /Pages") != 0) ++count;
        }
        return count;
    };
    EXPECT_FALSE(view_->Print("")) << "no file to print to";
    ASSERT_TRUE(view_->Print("C:\\JolenStar\\short.pdf"));
    // An unreadable file becomes an empty string, which fails the checks below instead of reading
    // a missing value.
    const std::string one = plat::ReadFileContents("C:\\JolenStar\\short.pdf").value_or("");
    EXPECT_EQ(one.rfind("%PDF", 0), 0u);
    EXPECT_EQ(pages(one), 1u);
    std::string lines;
    // 120 short paragraphs have to fill exactly two pages, which holds as long as a page takes
    // from 60 to 119 of them. A change of font or margins beyond that breaks the count.
    for (int i = 0; i < 120; ++i) lines += "<p>第" + std::to_string(i) + "行</p>";
    view_->LoadHtml(lines.c_str());
    ASSERT_TRUE(view_->Print("C:\\JolenStar\\long.pdf"));
    EXPECT_EQ(pages(plat::ReadFileContents("C:\\JolenStar\\long.pdf").value_or("")), 2u);
}

TEST_F(HeadlessHtmlControlTest, TheRightButtonAsksTheHostForTheContextMenu) {
    view_->LoadHtml("<p>x</p>");
    events_.log.clear();
    Click(view_->Window(), {10, 10}, VK_RBUTTON);
    // The click is given in the view's own coordinates, but the host is told screen coordinates,
    // where a popup menu is placed. ClientToScreen changes the point in place.
    POINT screen{10, 10};
    ClientToScreen(view_->Window(), &screen);
    EXPECT_EQ(events_.log,
              std::vector<std::string>{"menu " + std::to_string(screen.x) + "," + std::to_string(screen.y)});
}

}  // namespace
}  // namespace htmltest
