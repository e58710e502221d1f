/*
 * Opens the notice windows over real windows, files and a local web server, and checks what they
 * show, how large they are and when they go away. CDlgPrompt first sorts its text into address,
 * HTML source or plain text; the first two are shown in an HTML view, the last in a read-only text
 * box that sets the window's size. A notice announces itself in a slot given by its maker, empties
 * that slot when it is destroyed and deletes itself, so a test must not touch the object after
 * closing it. HTML source passes through the notice file, which the announcement window also
 * reads.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "info/CDlgHtmlNews.h"
#include "info/CDlgPrompt.h"
#include "info/CKxHtmlManView.h"
#include "foundation/CPublicData.h"
#include "foundation/TextSplit.h"
#include "platform/afx/CClientDC.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/afx/CFileDialog.h"
#include "platform/base/CRect.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/win/WindowTreeApi.h"
#include "platform/win/ModalHook.h"
#include "messages/RegisteredMessages.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "widgets/COpenPromptThread.h"
#include "widgets/CPromptDialogBase.h"
#include "tests/info/HtmlPageFixture.h"
#include "tests/support/httpserver/HttpTestServer.h"
#include "tests/support/ui/WaitUntil.h"

namespace infotest {
namespace {

CString Caption(CWnd* window) {
    CString text;
    window->GetWindowText(text);
    return text;
}

// The notice windows under a 600 x 400 main window.
class PromptWindowTest : public HtmlPageTest {
protected:
    // The slot is null once a notice has closed itself, so the test for null also prevents a
    // second destroy. The notice file is deleted because the announcement test relies on starting
    // without one.
    void TearDown() override {
        if (prompt_) prompt_->DestroyWindow();
        if (CDlgHtmlNews::Current()) CDlgHtmlNews::Current()->DestroyWindow();
        DeleteFile(CDlgPrompt::NoticeFilePath());
        HtmlPageTest::TearDown();
    }

    // The result of new is not kept: the dialog enters itself in prompt_ and takes care of its own
    // deletion. The slot must be empty or its old notice destroyed before another one is opened.
    CDlgPrompt* Open(const CString& text) {
        new CDlgPrompt(main_, text, &prompt_);
        return prompt_;
    }

    // Reads the window's own style bit, so a child counts as shown even while its parent is
    // hidden.
    static bool IsShown(CWnd* window) { return (window->GetStyle() & WS_VISIBLE) != 0; }

    CDlgPrompt* prompt_ = nullptr;
};

TEST_F(PromptWindowTest, NoticeTextsAreAddressesHtmlSourceOrPlainText) {
    const struct {
        const char* text;
        CDlgPrompt::Kind kind;
    } cases[] = {
        {"www.example.com", CDlgPrompt::kAddress},
        {"  HTTP://Example.com/a.htm;800;600", CDlgPrompt::kAddress},
        {"https://example.com", CDlgPrompt::kPlainText},
        {"see http://example.com here", CDlgPrompt::kPlainText},
        {"see http://example.com <b>in</b> html", CDlgPrompt::kHtmlSource},
        {"<HTML><body>公告</body></HTML>", CDlgPrompt::kHtmlSource},
        {"<b>bold</b>", CDlgPrompt::kPlainText},
        {"", CDlgPrompt::kPlainText},
    };
    for (const auto& c : cases) EXPECT_EQ(CDlgPrompt::ClassifyPromptText(c.text), c.kind) << c.text;
}

TEST_F(PromptWindowTest, APlainNoticeIsSizedToItsLinesWithinTheMainWindowAndCentred) {
    main_->ShowWindow(SW_SHOW);
    CDlgPrompt* prompt = Open("短");
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(IsShown(prompt)) << "hidden until shown";
    // One short character needs far less than 200 pixels, so this is the least width.
    CRect rect = WindowRect(prompt);
    EXPECT_EQ(rect.Width(), 200);
    EXPECT_GE(rect.Height(), 100);
    EXPECT_EQ(Caption(prompt), "信息提示");
    CString shown;
    prompt->GetTextBox().GetWindowText(shown);
    EXPECT_EQ(shown, "短");
    EXPECT_TRUE(prompt->GetTextBox().GetStyle() & ES_READONLY);
    // Centred on the main window (0, 0, 600, 400).
    EXPECT_EQ(rect.CenterPoint().x, 300);
    EXPECT_EQ(rect.CenterPoint().y, 200);

    // Long and many lines stop 40 pixels short of the main window.
    CString many;
    // Forty lines of 120 characters go beyond the main window both ways, so both limits apply: 600
    // - 40 = 560 wide and 400 - 40 = 360 high.
    for (int i = 0; i < 40; ++i) many += CString('x', 120) + "\r\n";
    prompt->SetPromptText(many);
    rect = WindowRect(prompt);
    EXPECT_EQ(rect.Width(), 560);
    EXPECT_EQ(rect.Height(), 360);

    // The buttons stay under the text box, the close button 5 pixels in.
    CRect box;
    CRect close;
    CRect save;
    prompt->GetTextBox().GetWindowRect(&box);
    prompt->GetDlgItem(CDlgPrompt::kCloseButton)->GetWindowRect(&close);
    prompt->GetDlgItem(CDlgPrompt::kSaveAsButton)->GetWindowRect(&save);
    EXPECT_EQ(close.top, box.bottom + 5);
    EXPECT_EQ(close.right, box.right - 5);
    EXPECT_EQ(save.right, close.left - 10);
    EXPECT_EQ(save.top, close.top);
}

// In the program's information font the window's allowances around the
// text are too small for the frame, the box's border and scroll bar and
// the buttons: the window grows to hold the text.
TEST_F(PromptWindowTest, APlainNoticeShowsEveryLineWholeWithoutWrappingOrScrolling) {
    // The default items are made only if the font is not there yet, so that the notice is measured
    // in the font that the program uses.
    if (!GetPublicData()->GetFontItem(2009)) GetPublicData()->InitDefaultItems();
    ASSERT_NE(GetPublicData()->GetFontItem(2009), nullptr);
    const char* texts[] = {
        "短",
        "已完成",
        "600000 浦发银行 满足预警条件：收盘价上穿20日均线，请留意",
        "预警系统\r\n600000 浦发银行 满足条件\r\n000001 平安银行 满足条件",
        // An alarm hit: blank lines between its parts and after it.
        "股票600000预警提示信息开始\r\n\r\n预警条件:收盘价上穿20日均线\r\n预警时间:12-17 10:15\r\n"
        "预警描述:无\r\n\r\n股票600000预警提示信息终止\r\n\r\n",
    };
    for (const char* text : texts) {
        // The first text opens the window and the later ones are set in the same window, so it has
        // to grow and shrink with each text.
        CDlgPrompt* prompt = prompt_ ? prompt_ : Open(text);
        ASSERT_NE(prompt, nullptr);
        prompt->SetPromptText(text);
        CRichEditCtrl& box = prompt->GetTextBox();
        // The box counts wrapped lines as lines of their own, so a count equal to the number of
        // split pieces means that nothing wraps.
        std::vector<CString> lines;
        SplitString(text, "\r\n", lines);
        EXPECT_EQ(box.GetLineCount(), static_cast<int>(lines.size())) << text << ": no line wraps";
        EXPECT_EQ(box.GetFirstVisibleLine(), 0) << text;
        CRect shown;
        box.GetRect(&shown);
        CClientDC dc(&box);
        // A new device context has the system font; the box's font is selected so that the extents
        // below are those of the text as drawn. The old font goes back before the context ends.
        CFont* old = dc.SelectObject(CFont::FromHandle(HFONT(static_cast<DWORD>(box.SendMessage(WM_GETFONT)))));
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        const int textLength = box.GetTextLength();
        // The position is the upper left corner of the last character, so adding the font height
        // gives the lower edge of the last line. An empty text has no last character and uses
        // position 0.
        const CPoint last = box.GetCharPos(textLength > 0 ? textLength - 1 : 0);
        for (const CString& line : lines) {
            EXPECT_LE(shown.left + dc.GetTextExtent(line).cx, shown.right) << text << ": the widest line fits";
        }
        dc.SelectObject(old);
        EXPECT_LE(last.y + metrics.tmHeight, shown.bottom) << text << ": the last line is not cut";
    }
}

// ShowPrompt refuses while the text is empty and works as soon as the same window gets a text.
TEST_F(PromptWindowTest, AnEmptyNoticeIsNotShownAndClosingEmptiesTheSlot) {
    CDlgPrompt* prompt = Open("");
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->ShowPrompt(SW_SHOW));
    EXPECT_FALSE(IsShown(prompt));
    prompt->SetPromptText("有内容");
    EXPECT_TRUE(prompt->ShowPrompt(SW_SHOW));
    EXPECT_TRUE(IsShown(prompt));
    // The handle is taken before closing, because the close button deletes the object behind the
    // pointer; afterwards only the handle and the slot may be used.
    const HWND window = prompt->m_hWnd;
    prompt->SendMessage(WM_COMMAND, CDlgPrompt::kCloseButton, 0);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(prompt_, nullptr) << "the slot is cleared as the dialog deletes itself";
}

TEST_F(PromptWindowTest, ThePleaseWaitPromptIsANoticeWindowThatAnEmptyTextHides) {
    // This notice uses a slot of its own, so TearDown does not know of it and the test has to
    // destroy it.
    CPromptDialogBase* slot = nullptr;
    CPromptDialogBase* made = CPromptDialogBase::Make(main_, "请稍候", &slot);
    ASSERT_NE(dynamic_cast<CDlgPrompt*>(made), nullptr);
    EXPECT_EQ(slot, made);
    EXPECT_TRUE(made->ShowPrompt(SW_SHOW));
    made->SetPromptText("");
    EXPECT_FALSE(IsShown(made));
    EXPECT_FALSE(made->ShowPrompt(SW_SHOW));
    made->DestroyWindow();
    EXPECT_EQ(slot, nullptr);
}

// The please-wait prompt runs on a thread of its own, whose main window
// is the prompt: a later text of as many lines keeps its size, sized
// within the program's main window, not within the prompt.
TEST_F(PromptWindowTest, ThePleaseWaitPromptKeepsItsSizeForALaterTextOfAsManyLines) {
    main_->ShowWindow(SW_SHOW);
    // The prompt belongs to another thread and gives the test no pointer, so it is looked up among
    // the visible top-level windows by its caption. Returning FALSE ends the enumeration at the
    // first match; without a match the handle stays null, for which IsWindow is false.
    const auto shownPrompt = [] {
        HWND found{};
        EnumWindows(
            [](HWND window, LPARAM data) {
                char caption[32] = {};
                GetWindowText(window, caption, sizeof caption);
                if (!IsWindowVisible(window) || std::string(caption) != "信息提示") return TRUE;
                *reinterpret_cast<HWND*>(data) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    };
    const auto text = [](HWND prompt) {
        char shown[32] = {};
        GetDlgItemText(prompt, CDlgPrompt::kTextBox, shown, sizeof shown);
        return std::string(shown);
    };
    ShowWaitPrompt("预警一");
    const auto size = [](HWND window) {
        RECT rect{};
        GetWindowRect(window, &rect);
        return CRect(rect).Size();
    };
    // ShowWaitPrompt returns before the other thread has made its window, so the test waits for
    // both the window and its text.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return IsWindow(shownPrompt()) && text(shownPrompt()) == "预警一"; },
                                       "the prompt"));
    const HWND prompt = shownPrompt();
    const CSize first = size(prompt);
    for (const char* later : {"预警二", "预警三"}) {
        ShowWaitPrompt(later);
        // The text is awaited in the window found first: a new window for the later text would
        // fail here. The size is compared only after the text has arrived.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return text(prompt) == later; }, later));
        EXPECT_EQ(size(prompt), first) << later;
    }
    // The window's own thread handles the close, so the message is posted and the end awaited;
    // otherwise the prompt could still be there in the next test.
    PostMessage(prompt, WM_CLOSE, 0, 0);
    EXPECT_TRUE(testsupport::WaitUntil([prompt] { return !IsWindow(prompt); }, "the prompt's end"));
}

TEST_F(PromptWindowTest, AnAddressWithASizeAndCaptionOpensThatWindowElseTheCaptionComesFromThePage) {
    testsupport::HttpTestServer server;
    server.ServeFile("/n.htm", "<title>网页标题</title><p>通知</p>");
    const CString url = server.Url("/n.htm").c_str();

    // The parts after the address are width, height and caption. The window takes 800 x 600 at the
    // origin, though the main window is only 600 x 400: the limit for plain notices does not apply
    // to a stated size.
    CDlgPrompt* prompt = Open(url + ";800;600;公告");
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(prompt->GetHtmlView(), nullptr);
    EXPECT_EQ(Caption(prompt), "公告");
    EXPECT_EQ(WindowRect(prompt), CRect(0, 0, 800, 600));
    EXPECT_FALSE(IsShown(&prompt->GetTextBox()));
    EXPECT_FALSE(prompt->GetDlgItem(CDlgPrompt::kCloseButton)->IsWindowEnabled());
    CRect client;
    CRect view;
    prompt->GetClientRect(&client);
    prompt->GetHtmlView()->GetWindowRect(&view);
    EXPECT_EQ(view.Size(), client.Size()) << "the view fills the window";
    // The page loads while messages are handled, so its title is there only after a wait.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return prompt->GetHtmlView()->GetTitleText() == "网页标题"; }));
    prompt->DestroyWindow();

    // A width alone is no size; the page's title becomes the caption.
    prompt = Open(url + ";800");
    // The size is noted before the page arrives, to show that the arriving title changes the
    // caption but not the size.
    const CRect before = WindowRect(prompt);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Caption(prompt) == "网页标题"; }, "the page's title"));
    EXPECT_EQ(WindowRect(prompt).Size(), before.Size());
}

TEST_F(PromptWindowTest, HtmlSourceIsKeptInTheNoticeFileWhoseNameNeverBecomesTheCaption) {
    const char html[] = "<html><title>最新</title><body>公告内容</body></html>";
    CDlgPrompt* prompt = Open(html);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(plat::ReadFileContents(static_cast<LPCTSTR>(CDlgPrompt::NoticeFilePath())), std::string(html));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Caption(prompt) == "最新"; }, "the notice's title"));

    // The title notice carries a pointer to a CString. It is sent, not posted, so the local string
    // is still alive when the dialog reads it. Neither the file's full path nor its bare name may
    // replace the page's title.
    CString title = CDlgPrompt::NoticeFilePath();
    prompt->SendMessage(g_msgTitleChange, 0, reinterpret_cast<LPARAM>(&title));
    title = "Notice.cfg";
    prompt->SendMessage(g_msgTitleChange, 0, reinterpret_cast<LPARAM>(&title));
    EXPECT_EQ(Caption(prompt), "最新");

    // A shorter notice replaces the file's content.
    prompt->SetPromptText("<html>x</html>");
    EXPECT_EQ(plat::ReadFileContents(static_cast<LPCTSTR>(CDlgPrompt::NoticeFilePath())), std::string("<html>x</html>"));
}

TEST_F(PromptWindowTest, SaveAsWritesTheTextToTheChosenFile) {
    CDlgPrompt* prompt = Open("第一行\r\n第二行");
    const CString target = GetAppPath(kPathSetting) + "saved.txt";
    std::optional<CString> title;
    // Stands in for the user in the file dialog: it writes the path into the caller's buffer,
    // within nMaxFile, and answers IDOK. Other kinds of dialog get no answer from it. The scope
    // has to be alive when the button is pressed.
    plat::ModalHook::Scope answer([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::FileDialog) return std::nullopt;
        title = request.caption;
        auto* record = static_cast<OPENFILENAME*>(request.record);
        std::snprintf(record->lpstrFile, record->nMaxFile, "%s", target.GetString());
        return IDOK;
    });
    prompt->SendMessage(WM_COMMAND, CDlgPrompt::kSaveAsButton, 0);
    // The title is optional, so this check also fails if no file dialog was asked for.
    EXPECT_EQ(title, CString("保存数据"));
    const auto saved = plat::ReadFileContents(static_cast<LPCTSTR>(target));
    ASSERT_TRUE(saved.has_value());
    // Finding the second line shows that the text is saved beyond its first line break.
    EXPECT_NE(saved->find("第二行"), std::string::npos);
    DeleteFile(target);
}

// A second call succeeds but leaves the open window and its text as they are. The shared notice is
// not in prompt_, so the test destroys it itself.
TEST_F(PromptWindowTest, TheSharedPromptKeepsItsFirstText) {
    ASSERT_TRUE(CDlgPrompt::OpenShared(main_, "到期提醒"));
    CDlgPrompt* shared = CDlgPrompt::Shared();
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(CDlgPrompt::OpenShared(main_, "另一条"));
    EXPECT_EQ(CDlgPrompt::Shared(), shared);
    EXPECT_EQ(shared->GetPromptText(), "到期提醒");
    shared->DestroyWindow();
    EXPECT_EQ(CDlgPrompt::Shared(), nullptr);
}

TEST_F(PromptWindowTest, TheAnnouncementShowsTheNoticeFileAndClosesItselfWithoutOne) {
    // Without a notice file the window closes itself.
    auto* empty = new CDlgHtmlNews(nullptr);
    // The window still exists after construction and goes away only when messages are pumped, so
    // its handle has to be read before Pump; the object must not be used after that.
    const HWND emptyWindow = empty->m_hWnd;
    ASSERT_TRUE(::IsWindow(emptyWindow));
    Pump();
    EXPECT_FALSE(::IsWindow(emptyWindow));
    EXPECT_EQ(CDlgHtmlNews::Current(), nullptr);

    plat::ReplaceFileContents(static_cast<LPCTSTR>(CDlgPrompt::NoticeFilePath()), "<title>t</title>公告");
    auto* news = new CDlgHtmlNews(nullptr);
    EXPECT_EQ(CDlgHtmlNews::Current(), news);
    EXPECT_EQ(Caption(news), "最新公告");
    ASSERT_NE(news->GetHtmlView(), nullptr);
    EXPECT_EQ(news->GetHtmlView()->GetDlgCtrlID(), static_cast<int>(CDlgHtmlNews::kViewId));
    EXPECT_EQ(news->GetHtmlView()->GetAddressBarMode(), 0);
    news->DestroyWindow();
    EXPECT_EQ(CDlgHtmlNews::Current(), nullptr);
}

}  // namespace
}  // namespace infotest
