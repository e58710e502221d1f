/*
 * Drives a CKxHtmlView with navigations, keys and window commands and checks what it does itself
 * and what it passes on. Link clicks and finished documents reach the host window, which notes
 * them in clicked_; requests, drag records and commands reach the recording frame of the base
 * fixture. Whether a view has a notify window decides much of its behaviour: with one it acts as a
 * nested view, without one as the main menu page. Tests of command URLs go through Follows, which
 * tells a swallowed navigation from one that went ahead.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/RequestIndexApi.h"
#include "foundation/AppPath.h"
#include "info/CKxHtmlView.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMDIChildWnd.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/base/ByteReader.h"
#include "platform/base/CRect.h"
#include "platform/base/LetterPairCodec.h"
#include "platform/html/HtmlControl.h"
#include "platform/html/HtmlResources.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/InputApi.h"
#include "platform/sys/FileSystem.h"
#include "shell/PageFrameApi.h"
#include "tests/info/HtmlPageFixture.h"
#include "tests/shell/StubPageFrame.h"

namespace infotest {
namespace {

using Handed = std::vector<std::string>;

class HtmlViewTest : public HtmlPageTest {
protected:
    void SetUp() override {
        HtmlPageTest::SetUp();
        host_ = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
        Handle(host_, g_msgHtmlClickUrl, [this](HWND, UINT, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            // A nonzero wParam reports a finished document, and lParam is then no string, so it
            // must not be read as one.
            clicked_.push_back(wParam ? "complete" : reinterpret_cast<const char*>(lParam));
            // A nonzero answer tells the view that the host has taken the link over.
            return takeLinks_;
        });
        blank_ = WritePage("blank.htm", "<html><body>blank</body></html>");
    }

    // A view in the host window; with a notify window unless `mainMenu`.
    CKxHtmlView* MakeView(bool mainMenu = false) {
        auto* view = new CKxHtmlView;
        EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200),
                                 CWnd::FromHandle(host_), 10163));
        if (!mainMenu) view->m_pNotifyWnd = CWnd::FromHandle(host_);
        return view;
    }

    // Whether the view follows the URL, starting from the blank page.
    static bool Follows(CKxHtmlView* view, const char* url) {
        // Returning to the blank page first keeps the result of an earlier case from counting. A
        // swallowed URL leaves the location there, so the URL under test must differ from blank_
        // itself.
        view->GetBrowser()->Navigate(blank_);
        view->Navigate(url);
        return view->GetLocationURL() != blank_;
    }

    static MSG Message(CKxHtmlView* view, UINT message, WPARAM wParam) {
        MSG msg{};
        // Input is addressed to the browser's own window, inside the view, so the view meets it in
        // PreTranslateMessage.
        msg.hwnd = view->GetBrowser()->Window();
        msg.message = message;
        msg.wParam = wParam;
        return msg;
    }

    HWND host_;
    std::vector<std::string> clicked_;
    LRESULT takeLinks_ = 0;
    // Static because Follows is static; SetUp assigns it anew for each test.
    static inline CString blank_;
};

TEST_F(HtmlViewTest, TheFirstNavigationOfTheProcessIsNeitherReportedNorInspected) {
    // Undoes the fixture's setting, so that the next navigation counts as the first.
    g_bFirstNavigationSeen = FALSE;
    CKxHtmlView* view = MakeView();
    view->Navigate("x&txt&first");
    // Only its error page's document is told.
    EXPECT_EQ(clicked_, Handed{"complete"});
    EXPECT_TRUE(frame_->handed.empty());
    // The browse URL is recorded even for the navigation that is not inspected.
    EXPECT_EQ(g_strBrowseUrl, "x&txt&first");
    view->Navigate("x&txt&second");
    // The second link adds its URL but no further complete, because it is run as a link command
    // and loads no document.
    EXPECT_EQ(clicked_, (Handed{"complete", "x&txt&second"}));
    EXPECT_EQ(frame_->handed, Handed{"drag 4115 1 http://second"});
}

TEST_F(HtmlViewTest, TheNotifyWindowIsToldOfLinksOtherThanTheStartPageAndMayTakeThemOver) {
    CKxHtmlView* view = MakeView();
    view->m_strStartUrl = blank_;
    view->OnInitialUpdate();
    EXPECT_EQ(view->GetLocationURL(), blank_);
    // The start page is recognised without regard to case, so the upper-case path adds a complete
    // but no link entry.
    CString upper = blank_;
    upper.MakeUpper();
    view->Navigate(upper);
    const CString other = WritePage("other.htm", "<html><body>other</body></html>");
    view->Navigate(other);
    EXPECT_EQ(view->GetLocationURL(), other);
    // From here the host takes links over. The connect command below would otherwise hand the
    // frame a command, yet the frame gets nothing and the location stays.
    takeLinks_ = 1;
    view->Navigate(blank_ + "?ZelHttpConnectCommand=&x=1");
    EXPECT_EQ(view->GetLocationURL(), other);
    // Told of the start page's and the other page's documents as well.
    EXPECT_EQ(clicked_, (Handed{"complete", "complete", std::string(other), "complete",
                                std::string(blank_ + "?ZelHttpConnectCommand=&x=1")}));
    EXPECT_TRUE(frame_->handed.empty());
}

TEST_F(HtmlViewTest, DocumentsCompleteToTheNotifyWindowWithTheMessageItself) {
    CKxHtmlView* view = MakeView();
    std::vector<std::pair<WPARAM, LPARAM>> completes;
    Handle(host_, g_msgHtmlClickUrl, [&](HWND, UINT, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (wParam) completes.emplace_back(wParam, lParam);
        return 0;
    });
    view->GetBrowser()->Navigate(blank_);
    ASSERT_EQ(completes.size(), 1u);
    // Both parameters carry the message number, so a receiver can tell this call from a link only
    // by wParam being nonzero.
    EXPECT_EQ(completes[0].first, g_msgHtmlClickUrl);
    EXPECT_EQ(static_cast<UINT>(completes[0].second), g_msgHtmlClickUrl);
}

TEST_F(HtmlViewTest, LinkCommandsOfThreeOrMoreFieldsAreRunAndNotFollowed) {
    CKxHtmlView* view = MakeView();
    struct Case {
        const char* url;
        Handed handed;
    };
    const Case cases[] = {
        {"a&b&c", {}},
        {"a&FILE&doc\\？x.htm", {"drag 4115 1 C:\\JolenStar\\doc\\?x.htm"}},
        {"a&url&www.example.com？q=1&标题", {"drag 4115 3 http://www.example.com?q=1"}},
        {"a&urlnotBar&x", {"drag 4115 5 http://x"}},
    };
    for (const Case& c : cases) {
        frame_->handed.clear();
        EXPECT_FALSE(Follows(view, c.url)) << c.url;
        EXPECT_EQ(frame_->handed, c.handed) << c.url;
    }
    // Two fields are no link command, and without a page frame nothing is.
    EXPECT_TRUE(Follows(view, (blank_ + "&a").str().c_str()));
    SetLastPageFrame(nullptr);
    // An answer of 0 means that no command was run, and the navigation may go ahead.
    EXPECT_EQ(CKxHtmlView::RunLinkCommand("a&b&c"), 0);
}

TEST_F(HtmlViewTest, AReportLinkWithoutTheReportPageIsFollowed) {
    // No report page has been opened in this test, so the command has nowhere to go and reports 0.
    EXPECT_EQ(CKxHtmlView::RunLinkCommand("a&report&1A"), 0);
}

TEST_F(HtmlViewTest, AnAccountCommandSendsTheAccountRecordBuiltFromItsQuery) {
    CKxHtmlView* view = MakeView();
    // The sequence number is one byte in the record. It is advanced before it is written, so 255
    // wraps to 0, and 0 is also what the global holds afterwards.
    InfoRequestSequence = 255;
    EXPECT_FALSE(Follows(view, "p.htm?ZelAddUsrCommand=1&user=abcdefghijklmnopq&limit=3&overtime&comment=hi"));
    ASSERT_EQ(frame_->requests.size(), 1u);
    const std::string& record = frame_->requests[0];
    // The last field starts at 62 and takes 128 bytes, which makes 190.
    ASSERT_EQ(record.size(), 190u);
    plat::ByteReader reader(record);
    EXPECT_EQ(reader.U16(), 0x0B30);
    EXPECT_EQ(reader.U8(), 0);  // advanced past 255 first
    reader.Seek(16);
    EXPECT_EQ(reader.U16(), 1);
    EXPECT_EQ(reader.U8(), 1);
    reader.Seek(23);
    // The name given has 17 letters and its field 16 bytes, so the q is cut off and no terminator
    // follows.
    EXPECT_EQ(std::string(reader.View(16)), "abcdefghijklmnop");
    // Reading goes on at offset 39; the field behind the name must be zeros and not the rest of
    // the long name.
    EXPECT_EQ(std::string(reader.View(16)), std::string(16, '\0'));
    reader.Seek(56);
    EXPECT_EQ(reader.U8(), 3);
    EXPECT_EQ(reader.U8(), 5);  // named without a value
    reader.Seek(62);
    EXPECT_EQ(reader.FixedString(128), "hi");
    EXPECT_EQ(InfoRequestSequence, 0);
}

TEST_F(HtmlViewTest, OnlyAnAccountCommandOfOneCharacterWithAFollowingPartIsTakenAndOnlyWithANotifyWindowSent) {
    CKxHtmlView* view = MakeView();
    // With two characters the first query name is ZelAddUsrCommand=1, which is not the command, so
    // the page is simply loaded.
    EXPECT_TRUE(Follows(view, (blank_ + "?ZelAddUsrCommand=12&user=a").str().c_str()));
    EXPECT_TRUE(frame_->requests.empty());
    view->m_pNotifyWnd = nullptr;
    // Without a notify window the command is still swallowed, but no record is sent.
    EXPECT_FALSE(Follows(view, "p.htm?ZelAddUsrCommand=1&user=a"));
    EXPECT_TRUE(frame_->requests.empty());
}

TEST_F(HtmlViewTest, AnExpressCommandSendsItsDecodedPiecesInTheSlotsTheyFill) {
    CKxHtmlView* view = MakeView();
    InfoRequestSequence = 7;
    // The pieces travel as letter pairs, so the test encodes them with the codec that the record's
    // plain text must reverse.
    const std::string x = EncodeLetterPairText("600000", 6);
    const std::string y = EncodeLetterPairText("news", 4);
    const std::string url = "http://h/ZelExpressCommand&" + x + "&ZelExpressCommand" + y + "=v";
    EXPECT_FALSE(Follows(view, url.c_str()));
    ASSERT_EQ(frame_->requests.size(), 1u);
    const std::string& record = frame_->requests[0];
    // The record is 280 bytes plus 260 for each of the three counted slots, 1060 in all.
    ASSERT_EQ(record.size(), 280u + 3 * 260);
    plat::ByteReader reader(record);
    EXPECT_EQ(reader.U16(), 9);
    // Here the current number 7 is written and the global then moves to 8, while the account
    // record advances first.
    EXPECT_EQ(reader.U8(), 7);
    reader.Seek(16);
    // The count is 3 although only the first two slots hold text; the third is there and empty.
    EXPECT_EQ(reader.U32(), 3u);
    EXPECT_EQ(reader.FixedString(260), "600000");
    EXPECT_EQ(reader.FixedString(260), "news");
    EXPECT_EQ(reader.FixedString(260), "");
    EXPECT_EQ(InfoRequestSequence, 8);
    // Without a notify window the command is swallowed.
    view->m_pNotifyWnd = nullptr;
    EXPECT_FALSE(Follows(view, url.c_str()));
    EXPECT_EQ(frame_->requests.size(), 1u);
}

TEST_F(HtmlViewTest, ConnectAndIndexCommandsAreTakenOnlyWithAFollowingPart) {
    CKxHtmlView* view = MakeView(true);
    EXPECT_FALSE(Follows(view, "p.htm?ZelHttpConnectCommand=&x=1"));
    // Losing its last character, the 1, turns the first query name into the command. It is
    // swallowed without a word to the frame, so the one entry checked below comes from the connect
    // command.
    EXPECT_FALSE(Follows(view, "p.htm?ZelDownIndexCommand1&x"));
    // With nothing after an & there is no first query name, so the URL is followed as an ordinary
    // page.
    EXPECT_TRUE(Follows(view, (blank_ + "?ZelHttpConnectCommand=").str().c_str()));
    EXPECT_EQ(frame_->handed, Handed{"wm_command 30034"});
}

TEST_F(HtmlViewTest, TheMainMenuPageShowsTheHomePageOfTheUserMenuFolder) {
    const CString home = GetAppPath(kPathSelfMenu) + "webmenu.htm";
    plat::ReplaceFileContents(static_cast<LPCTSTR>(home), "<html><body>menu</body></html>");
    CKxHtmlView* view = MakeView(true);
    // The fixture has emptied the home URL and this view has no start URL, so the page must come
    // from the user menu folder.
    view->OnInitialUpdate();
    EXPECT_EQ(view->GetLocationURL(), home);
    EXPECT_EQ(g_strHomeUrl, home);
    EXPECT_TRUE(view->m_bHomeShown);
    // A start URL given to a later one becomes the home page.
    CKxHtmlView* second = MakeView(true);
    second->m_strStartUrl = blank_;
    second->OnInitialUpdate();
    EXPECT_EQ(g_strHomeUrl, blank_);
}

TEST_F(HtmlViewTest, TheMainMenuPageHandsTypedCharactersToThePageAndGoesBackOnEscape) {
    CKxHtmlView* view = MakeView(true);
    const CString other = WritePage("other.htm", "<html><body>other</body></html>");
    // Two navigations give the browser a page to go back to when Escape is pressed.
    view->Navigate(blank_);
    view->Navigate(other);
    for (const WPARAM ch : {WPARAM('5'), WPARAM('%'), WPARAM('\r')}) {
        MSG msg = Message(view, WM_CHAR, ch);
        // Only the 5 is eaten and handed to the frame, as code 53. The percent sign and the
        // carriage return stay with the browser.
        EXPECT_EQ(view->PreTranslateMessage(&msg), ch == '5') << ch;
    }
    EXPECT_EQ(frame_->handed, Handed{"char 53"});
    MSG escape = Message(view, WM_KEYDOWN, VK_ESCAPE);
    // Going back does not eat the key: the answer is false although the location has changed.
    EXPECT_FALSE(view->PreTranslateMessage(&escape));
    EXPECT_EQ(view->GetLocationURL(), blank_);
}

TEST_F(HtmlViewTest, ArrowKeysOnTheMainMenuPageMoveBetweenLinksAsTabAndShiftTabDo) {
    CKxHtmlView* view = MakeView(true);
    view->Navigate(WritePage("links.htm", "<html><body><a href=\"a.htm\">A</a> <a href=\"b.htm\">B</a></body></html>"));
    // Right moves to link A, Down to B and Left back to A, so both directions are covered.
    for (const int key : {VK_RIGHT, VK_DOWN, VK_LEFT}) {
        MSG msg = Message(view, WM_KEYDOWN, key);
        EXPECT_TRUE(view->PreTranslateMessage(&msg));
    }
    // A negative state would mean that Shift is still held down after the backward move, which
    // would spoil later keys.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    // The focus is back on the first link: Enter follows it.
    MSG enter = Message(view, WM_KEYDOWN, VK_RETURN);
    ::DispatchMessage(&enter);
    // The relative link is resolved against the folder of the page that holds it.
    EXPECT_EQ(view->GetLocationURL(), "C:\\JolenStar\\a.htm");
}

TEST_F(HtmlViewTest, ANestedViewEatsTheRightButtonAndHandsCharactersOnUnlessAFieldHasTheFocus) {
    CKxHtmlView* view = MakeView();
    view->Navigate(WritePage("form.htm", "<html><body><form><input name=q></form></body></html>"));
    MSG press = Message(view, WM_RBUTTONDOWN, 0);
    // Eating the press keeps it from the browser, which would otherwise handle the right button
    // itself.
    EXPECT_TRUE(view->PreTranslateMessage(&press));
    MSG ch = Message(view, WM_CHAR, 'a');
    EXPECT_TRUE(view->PreTranslateMessage(&ch));
    EXPECT_EQ(frame_->handed, Handed{"char 97"});
    // In the form's field the character is the field's.
    view->GetBrowser()->Focus();
    ::SendMessage(view->GetBrowser()->Window(), WM_KEYDOWN, VK_TAB, 0);
    // The checks after this mean nothing unless the focus really is in the field, so the test
    // stops here if it is not.
    ASSERT_TRUE(view->GetBrowser()->FocusInTextInput());
    EXPECT_FALSE(view->PreTranslateMessage(&ch));
    EXPECT_EQ(frame_->handed.size(), 1u);
}

TEST_F(HtmlViewTest, FunctionKeysGoToTheActivePageViewWhenForwardedAndAreNotEaten) {
    CKxHtmlView* view = MakeView();
    const HWND pageView = MakeChild(frame_->m_hWnd, 1, {0, 0, 10, 10});
    frame_->activePageView = CWnd::FromHandle(pageView);
    // Drops what was logged while the windows were made, so that only the key counts.
    ClearLog();
    MSG key = Message(view, WM_KEYDOWN, VK_F5);
    EXPECT_FALSE(view->PreTranslateMessage(&key));
    EXPECT_TRUE(Messages(pageView, {WM_KEYDOWN}).empty());
    view->m_bForwardFnKeys = 1;
    // The answer stays false even when the key is forwarded, so the browser gets it as well.
    EXPECT_FALSE(view->PreTranslateMessage(&key));
    EXPECT_EQ(Messages(pageView, {WM_KEYDOWN}), std::vector<UINT>{WM_KEYDOWN});
}

TEST_F(HtmlViewTest, PageCommandsGoToTheActivePageFrame) {
    CKxHtmlView* view = MakeView(true);
    view->SendMessage(WM_COMMAND, 29794);
    view->SendMessage(WM_COMMAND, 30294);
    // The entries read command and not wm_command: the view calls RunPageCommand on the frame and
    // does not pass the window message along.
    EXPECT_EQ(frame_->handed, (Handed{"command 29794", "command 30294"}));
    SetLastPageFrame(nullptr);
    view->SendMessage(WM_COMMAND, 30100);
    // Without a last page frame the command is dropped, so the count stays at two.
    EXPECT_EQ(frame_->handed.size(), 2u);
}

// A page of the main frame that counts its after-activation refreshes.
class ReloadingPageFrame : public shelltest::StubPageFrameOf<CMDIChildWnd> {
public:
    void OnAfterLoad() override { ++reloads; }
    int reloads = 0;
};

// 返回 brings the next page forward, which then asks for its data anew.
TEST_F(HtmlViewTest, BackBringsTheNextPageForwardAndRefreshesIt) {
    main_->ShowWindow(SW_SHOW);
    ReloadingPageFrame* pages[2] = {new ReloadingPageFrame, new ReloadingPageFrame};
    for (ReloadingPageFrame* page : pages) {
        ASSERT_TRUE(page->Create(nullptr, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                                 main_));
    }
    // The view's own page must be the active one, or the step to the next page could not be told
    // from no step.
    main_->MDIActivate(pages[0]);
    auto* view = new CKxHtmlView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), pages[0], 10163));
    view->SendMessage(WM_COMMAND, 30009);
    EXPECT_EQ(main_->MDIGetActive(), pages[1]);
    EXPECT_EQ(pages[1]->reloads, 1);
    EXPECT_EQ(pages[0]->reloads, 0);
    // The command is dealt with by the view and is not passed to the last page frame as other page
    // commands are.
    EXPECT_TRUE(frame_->handed.empty());
    // These pages are not in pages_, so the test closes them itself.
    for (ReloadingPageFrame* page : pages) page->DestroyWindow();
}

TEST_F(HtmlViewTest, TheHostWindowCoversTheClientAreaAndTakesTheFocus) {
    CKxHtmlView* view = MakeView();
    view->MoveWindow(CRect(0, 0, 240, 120), TRUE);
    CRect browser;
    ::GetWindowRect(view->GetBrowser()->Window(), &browser);
    // Screen coordinates become the view's own, so the edges can be compared with 0, 240 and 120.
    view->ScreenToClient(&browser);
    // The browser window may reach beyond the client area but must not leave a gap, hence bounds
    // and not equal values.
    EXPECT_LE(browser.left, 0);
    EXPECT_GE(browser.right, 240);
    EXPECT_GE(browser.bottom, 120);
    view->SetFocus();
    // Focus given to the view must end in the browser's window, where typed keys have to arrive.
    EXPECT_EQ(::GetFocus(), view->GetBrowser()->Window());
}

}  // namespace
}  // namespace infotest
