/*
 * Drives a browser pane through pages on disk and a local HTTP server. The fixture opens one tab
 * on a blank page and keeps it as pane_; the tests navigate it, send it keys or commands, and
 * compare its address, the manager's tabs and the notes kept by the page frame. Links with a
 * special meaning are caught before they load, so an address that stays at the blank page shows
 * that the pane took the link. Closing a tab by link and showing the default page are finished by
 * later messages, so those tests call Pump before they look.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "info/CDlgDownloadAttachFile.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/CKxDialogFavHis.h"
#include "info/CKxHtmlManView.h"
#include "info/CKxIEView.h"
#include "info/CutTextAtTokens.h"
#include "info/UrlHistoryApi.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/base/CRect.h"
#include "platform/html/HtmlControl.h"
#include "platform/html/HtmlEvents.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "tests/info/HtmlManFixture.h"
#include "tests/support/httpserver/HttpTestServer.h"
#include "tests/support/ui/WaitUntil.h"
#include "views/CZelCoolTab.h"
#include "widgets/CZelBaseDialog.h"

namespace infotest {
namespace {

using Noted = std::vector<std::string>;

class BrowserPaneTest : public HtmlManTest {
protected:
    void SetUp() override {
        HtmlManTest::SetUp();
        manager_->SetActiveNewWnd(FALSE);
        blank_ = WriteTitledPage("blank.htm", "blank");
        manager_->OpenUrl(blank_);
        pane_ = manager_->GetActivePane();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use pane_
        // without a check.
        ASSERT_NE(pane_, nullptr);
    }
    // The default page is removed because its mere existence decides what a page error shows.
    void TearDown() override {
        ::DeleteFile(CKxIEView::DefaultPage());
        HtmlManTest::TearDown();
    }

    MSG Key(UINT message, WPARAM key) const {
        MSG msg{};
        // Keys arrive at the browser's own window inside the pane, so the message names that
        // window and not the pane.
        msg.hwnd = pane_->GetBrowser()->Window();
        msg.message = message;
        msg.wParam = key;
        return msg;
    }
    // The key down with the modifiers held.
    BOOL PressWith(WPARAM key, std::initializer_list<int> modifiers) {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        // The high bit of a key's state marks it as held down. The pane reads Ctrl and Shift from
        // this table, not from the message.
        for (const int modifier : modifiers) keys[modifier] |= 0x80;
        ::SetKeyboardState(keys);
        MSG msg = Key(WM_KEYDOWN, key);
        // Called directly, so the result tells whether the pane took the key; the browser never
        // sees it here.
        const BOOL eaten = pane_->PreTranslateMessage(&msg);
        for (const int modifier : modifiers) keys[modifier] = 0;
        ::SetKeyboardState(keys);
        return eaten;
    }

    CKxIEView* pane_ = nullptr;
    CString blank_;
};

TEST_F(BrowserPaneTest, TitlesGoToTheTabCutAtATokenAndWholeToThePage) {
    // 30 bytes: the tab cuts after the space behind "Market" (20 bytes
    // would end inside "report").
    const char* title = "Daily quotes Market report 123";
    manager_->OpenUrl(WriteTitledPage("long.htm", title));
    // The 20 bytes up to the space behind Market stay, and the dots are added to them.
    EXPECT_EQ(TabTitles(), Noted{"Daily quotes Market ..."});
    EXPECT_EQ(pane_->GetTitle(), title);
    EXPECT_EQ(manager_->GetTitleText(), title);
    EXPECT_EQ(frame_->noted.back(), std::string("title ") + title);
    // The history has the page with its title.
    const std::vector<UrlHistoryEntry> history = GetUrlHistory();
    // Stops here on an empty history, since back() needs an entry. The newest page is the last
    // one.
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.back().strUrl, pane_->GetLocationURL());
    EXPECT_EQ(history.back().strTitle, title);
    manager_->OpenUrl(WriteTitledPage("short.htm", "行情"));
    // A title that fits is shown without dots.
    EXPECT_EQ(TabTitles(), Noted{"行情"});
}

TEST_F(BrowserPaneTest, CutTextAtTokensKeepsWholeWordsAndCharacters) {
    struct Case {
        const char* text;
        int length;
        const char* cut;
    };
    // The length is a limit in bytes, and Chinese characters take two. 中文字 cut to 5 keeps 4 bytes,
    // as the third character would need a sixth, and 中 cut to 1 leaves nothing. In "abc def" the
    // limit 5 falls inside def, so the cut goes back to the space.
    const Case cases[] = {
        {"abc def", 5, "abc "},
        {"abc def", 7, "abc def"},
        {"中文字", 5, "中文"},
        {"a中b", 2, "a"},
        {"12345678", 4, "1234"},  // one long word is cut between characters
        {"中", 1, ""},
        {"", 3, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CutTextAtTokens(c.text, c.length), c.cut) << c.text << " " << c.length;
}

TEST_F(BrowserPaneTest, FilteredAddressesAreNeverLoaded) {
    const CString page = WriteTitledPage("ads.htm", "ads");
    // The address itself is the key in the filter section: 1 blocks it, and 0 further down lets it
    // through again.
    AfxGetApp()->WriteProfileInt(CKxIEView::kFilterSection, page, 1);
    manager_->Navigate(page);
    // The pane keeps its old page, so the address was dropped before loading.
    EXPECT_EQ(pane_->GetLocationURL(), blank_);
    AfxGetApp()->WriteProfileInt(CKxIEView::kFilterSection, page, 0);
    manager_->Navigate(page);
    EXPECT_EQ(pane_->GetLocationURL(), page);
}

TEST_F(BrowserPaneTest, ACloseWindowLinkClosesTheTab) {
    manager_->CreateNewPane(TRUE);
    CKxIEView* second = manager_->GetActivePane();
    ASSERT_NE(second, pane_);
    second->Navigate(blank_ + "?CloseWindow=1");
    // The link is refused at once, but the tab closes only in Pump, so second may still be used
    // here and no longer after it.
    EXPECT_NE(second->GetLocationURL(), blank_ + "?CloseWindow=1");
    Pump();
    EXPECT_EQ(manager_->GetTabWindows(), std::vector<CWnd*>{pane_});
    EXPECT_EQ(manager_->GetActivePane(), pane_);
}

TEST_F(BrowserPaneTest, AnIndexLinkOpensTheDownloadOfItsNextToLastFieldAndOneFieldOpensNone) {
    // The marker is found in either case. Here it is the only field, so there is no next-to-last
    // one to download.
    pane_->Navigate(blank_ + "?kxinfokxurl");
    EXPECT_EQ(pane_->GetLocationURL(), blank_);
    EXPECT_EQ(CDlgDownloadAttachFile::OpenDialog(), nullptr);

    // The fields are split at the ampersands: x, 指数 and the marker, so the next to last is 指数.
    pane_->Navigate(blank_ + "?x&指数&KxInfoKxUrl");
    EXPECT_EQ(pane_->GetLocationURL(), blank_);
    CDlgDownloadAttachFile* dialog = CDlgDownloadAttachFile::OpenDialog();
    ASSERT_NE(dialog, nullptr);
    CString text;
    dialog->GetWindowText(text);
    EXPECT_EQ(text, "下载...");
    dialog->GetDlgItemText(CDlgDownloadAttachFile::IDC_FILE_NAME, text);
    EXPECT_EQ(text, "指数");
    dialog->GetDlgItemText(CDlgDownloadAttachFile::IDC_NAME_LABEL, text);
    EXPECT_EQ(text, "文件名");
    CDlgDownloadAttachFile::CloseOpenDialog();
    Pump();
}

// A research report chosen in the list of 研报检索: its link goes to the
// 下载... window, which fetches the text at the link's address (not the
// server's index) into "OutTxt\<its file name>.txt" and has the page frame
// show it, then closes.
TEST_F(BrowserPaneTest, AReportLinkIsFetchedByTheDownloadWindowAndShownInTheBrowserPage) {
    testsupport::HttpTestServer server;
    server.Answer("/yb/R1.txt", testsupport::HttpAnswer::Plain(200, "研究报告正文"));
    // Loading pages has already left title notes, and the wait below ends at the first note.
    frame_->noted.clear();
    // Here the marker is followed by two fields, R1 and 0, so R1 is again the next to last and
    // names the file.
    pane_->Navigate((server.Url("/yb/R1.txt") + "&KXINFOKXURL&R1&0").c_str());
    EXPECT_EQ(pane_->GetLocationURL(), blank_);
    CDlgDownloadAttachFile* dialog = CDlgDownloadAttachFile::OpenDialog();
    ASSERT_NE(dialog, nullptr);
    CString text;
    dialog->GetDlgItemText(CDlgDownloadAttachFile::IDC_FILE_NAME, text);
    EXPECT_EQ(text, "R1");
    const CString file = GetAppPath(kPathSetting) + "OutTxt\\R1.txt";
    // The text is fetched in the background. The note from the page frame comes once the file is
    // handed over, so the file can be read after it.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !frame_->noted.empty(); }, "the text shown"));
    EXPECT_EQ(frame_->noted, Noted{"drag 4105 " + file.str()});
    EXPECT_EQ(plat::ReadFileContents(file.str()).value_or(""), "研究报告正文");
    // A single request shows that only the text was fetched and no index.
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(CDlgDownloadAttachFile::OpenDialog(), nullptr) << "closed once shown";

    // A text that does not come leaves the window saying so.
    pane_->Navigate((server.Url("/yb/none.txt") + "&KXINFOKXURL&R2&0").c_str());
    dialog = CDlgDownloadAttachFile::OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            dialog->GetDlgItemText(CDlgDownloadAttachFile::IDC_STATUS, text);
            return text == "获取数据失败！";
        },
        "the failure said"));
    // Still the one note from the first report: a failed fetch hands nothing to the page frame.
    EXPECT_EQ(frame_->noted.size(), 1u);
    // After a failure the window does not close by itself.
    CDlgDownloadAttachFile::CloseOpenDialog();
    Pump();
}

TEST_F(BrowserPaneTest, PageErrorsInTheRangeShowTheDefaultPageWhenItExists) {
    struct Case {
        DWORD code;
        bool cancelled;
    };
    // The first and last code of the range, 0x800C0002 and 0x800C0300, are cancelled; their
    // neighbours just outside and a plain 404 are not.
    const Case cases[] = {{0x800C0002, true}, {0x800C0300, true}, {0x800C0001, false}, {0x800C0301, false}, {404, false}};
    // The pass without the default page has to come first, because the file written in the second
    // pass stays until TearDown.
    for (const bool exists : {false, true}) {
        if (exists) plat::ReplaceFileContents(static_cast<LPCTSTR>(GetAppPath(kPathSetting) + "default.htm"),
                                              "<html><head><title>默认</title></head></html>");
        for (const Case& c : cases) {
            pane_->Navigate(blank_);
            // Starts with the opposite of the expected value, so the check fails when the handler
            // leaves it untouched.
            BOOL cancel = !c.cancelled;
            pane_->OnNavigateError("http://host/", static_cast<long>(c.code), &cancel);
            // The default page is loaded by a later message, after the error handler has returned.
            Pump();
            EXPECT_EQ(cancel, c.cancelled) << std::hex << c.code;
            const bool shown = pane_->GetLocationURL().CompareNoCase(CKxIEView::DefaultPage()) == 0;
            EXPECT_EQ(shown, exists && c.cancelled) << std::hex << c.code;
        }
    }
    // A missing local file is such an error; the address bar keeps the
    // last address shown.
    pane_->Navigate(blank_);
    // The same route without a direct call: the browser itself reports the error for a file that
    // is not there.
    pane_->Navigate("C:\\JolenStar\\missing.htm");
    Pump();
    EXPECT_EQ(pane_->GetLocationURL().CompareNoCase(CKxIEView::DefaultPage()), 0);
    CString address;
    manager_->GetAddressBar().m_wndAddress.GetWindowText(address);
    EXPECT_EQ(address, blank_);
}

TEST_F(BrowserPaneTest, CharactersGoToTheTextBoxWithTheCaretElseToThePageFrame) {
    // The link stands before the text box, so that the first Tab reaches the link and the second
    // the box.
    pane_->Navigate(WritePage("form.htm", "<html><body><a href=\"x.htm\">x</a><form><input name=q></form></body></html>"));
    frame_->noted.clear();
    MSG ch = Key(WM_CHAR, 'a');
    EXPECT_TRUE(pane_->PreTranslateMessage(&ch));
    // 97 is the code of 'a'. The pane took the character and gave it to the page frame.
    EXPECT_EQ(frame_->noted, Noted{"char 97"});
    pane_->GetBrowser()->Focus();
    ::SendMessage(pane_->GetBrowser()->Window(), WM_KEYDOWN, VK_TAB, 0);
    ::SendMessage(pane_->GetBrowser()->Window(), WM_KEYDOWN, VK_TAB, 0);
    ASSERT_TRUE(pane_->GetBrowser()->FocusInTextInput());
    // With the caret in the box the same message is left to the browser, and the page frame gets
    // no second note.
    EXPECT_FALSE(pane_->PreTranslateMessage(&ch));
    EXPECT_EQ(frame_->noted.size(), 1u);
}

TEST_F(BrowserPaneTest, CtrlNOpensThePageInANewTabOfThePageFrameAndCtrlShiftXClosesTheTab) {
    const CString page = WriteTitledPage("news.htm", "news");
    pane_->Navigate(page);
    CKxIEView* second = manager_->CreateNewPane(FALSE);
    // The stub page frame hands out this pane when a new tab is asked for.
    frame_->newTab = second;
    frame_->noted.clear();
    EXPECT_TRUE(PressWith('N', {VK_CONTROL}));
    // The tab is asked for first and the page loaded into it afterwards, hence the title as the
    // second note.
    EXPECT_EQ(frame_->noted, (Noted{"new tab 1", "title news"}));
    EXPECT_EQ(second->GetLocationURL(), page);
    // Without Ctrl, and on the release, the key is the page's.
    EXPECT_FALSE(PressWith('N', {}));
    MSG up = Key(WM_KEYUP, 'N');
    EXPECT_FALSE(pane_->PreTranslateMessage(&up));

    // Ctrl+X without Shift is the usual cut key and has to reach the page, so both tabs remain.
    EXPECT_FALSE(PressWith('X', {VK_CONTROL}));
    EXPECT_EQ(manager_->GetTabWindows().size(), 2u);
    EXPECT_TRUE(PressWith('X', {VK_CONTROL, VK_SHIFT}));
    // The tab of pane_ itself was closed, so the pointer is not used again in this test.
    EXPECT_EQ(manager_->GetTabWindows(), std::vector<CWnd*>{second});
}

TEST_F(BrowserPaneTest, BackAndForwardFollowTheBrowsersCommandStates) {
    const CString page = WriteTitledPage("next.htm", "next");
    pane_->Navigate(page);
    EXPECT_TRUE(pane_->CanGoBack());
    EXPECT_FALSE(pane_->CanGoForward());
    // Back is sent to the pane, but forward below goes to the manager, which has to pass it on to
    // its active pane.
    pane_->SendMessage(WM_COMMAND, CKxIEView::kBackCommand, 0);
    EXPECT_EQ(pane_->GetLocationURL(), blank_);
    EXPECT_TRUE(pane_->CanGoForward());
    manager_->SendMessage(WM_COMMAND, CKxIEView::kForwardCommand, 0);
    EXPECT_EQ(pane_->GetLocationURL(), page);
}

// A dialog holding a manager view: its cancel is counted.
class CManagerDialog : public CZelBaseDialog {
public:
    CManagerDialog() : CZelBaseDialog(10044, nullptr) {}
    int cancelled = 0;

protected:
    // The base is not called, so the dialog stays open and the test destroys it itself.
    void OnCancel() override { ++cancelled; }
};

TEST_F(BrowserPaneTest, InADialogEscapeCancelsTheDialogAndPagesKeepTheirOwnWindowsAndNoMenu) {
    CManagerDialog dialog;
    ASSERT_TRUE(dialog.Create(10044u));
    auto* manager = new CKxHtmlManView;
    ASSERT_TRUE(manager->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &dialog, 1));
    manager->OpenUrl(WritePage("popup.htm", "<html><body><a href=\"blank.htm\" target=\"_blank\">new</a></body></html>"));
    CKxIEView* pane = manager->GetActivePane();
    ASSERT_NE(pane, nullptr);
    // The pane finds the dialog around its manager. The menu, the new window and Escape below all
    // depend on that.
    EXPECT_EQ(pane->GetHostDialog(), &dialog);
    EXPECT_FALSE(pane->ShowContextMenu({10, 10}));
    // ShowContextMenu answers FALSE in a manager's page too, so only the message queue shows that
    // no menu was asked for.
    MSG posted{};
    EXPECT_FALSE(::PeekMessage(&posted, manager->m_hWnd, WM_COMMAND, WM_COMMAND, PM_NOREMOVE)) << "no page menu either";
    // The page's new window is the browser's own, not a tab.
    pane->GetBrowser()->ClickLink(0);
    EXPECT_EQ(manager->GetTabWindows().size(), 1u);
    MSG escape{};
    escape.hwnd = pane->GetBrowser()->Window();
    escape.message = WM_KEYDOWN;
    escape.wParam = VK_ESCAPE;
    // The pane takes the key itself and cancels the dialog; left to the browser, it would not
    // close the dialog.
    EXPECT_TRUE(pane->PreTranslateMessage(&escape));
    EXPECT_EQ(dialog.cancelled, 1);
    dialog.DestroyWindow();
}

// A right press in a page of the manager asks for the page's menu instead
// of the engine's; it offers the favourites, and its favourites and
// history item opens that window.
TEST_F(BrowserPaneTest, ARightPressInAPageShowsThePageMenuWithTheFavourites) {
    // FALSE keeps the engine's own menu away. The page's menu is asked for by a posted command, so
    // nothing is shown yet.
    EXPECT_FALSE(pane_->ShowContextMenu({10, 10}));
    MSG posted{};
    // Taken out of the queue so that it can be dispatched by hand below, once the hook is in
    // place.
    ASSERT_TRUE(::PeekMessage(&posted, manager_->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(posted.wParam), CKxHtmlManView::kPageMenuCommand);

    std::vector<UINT> items;
    // Answers the popup menu in the user's place: it notes the items and returns the favourites
    // and history command as the choice. Other modal requests get no answer from it. The hook ends
    // with this object.
    plat::ModalHook::Scope hook([&items](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        CMenu* menu = CMenu::FromHandle(request.menu);
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) items.push_back(menu->GetMenuItemID(static_cast<int>(i)));
        return static_cast<INT_PTR>(CKxHtmlManView::kFavHisCommand);
    });
    ::DispatchMessage(&posted);
    for (const UINT command :
         {CKxHtmlManView::kFavoritesMenuCommand, CKxHtmlManView::kAddFavoriteCommand, CKxHtmlManView::kFavHisCommand}) {
        EXPECT_NE(std::ranges::find(items, command), items.end()) << command;
    }
    // The window is found as the active one, and the cast checks that it is of the expected class.
    auto* window = dynamic_cast<CKxDialogFavHis*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
    ASSERT_NE(window, nullptr);
    window->DestroyWindow();
}

TEST_F(BrowserPaneTest, ServiceLinksGoToTheInformationBrowserAroundThePaneWhichMayTakeThem) {
    // The pane knows the two service pages by their addresses, so the files need these names; the
    // titles play no part.
    const CString reservation = WriteTitledPage("kxinforeservation.htm", "预约");
    const CString update = WriteTitledPage("kxinfoquickupdate.htm", "更新");
    // Outside the information browser they are followed.
    pane_->Navigate(reservation);
    EXPECT_EQ(pane_->GetLocationURL(), reservation);

    // The same links now run in a pane whose manager sits inside the information browser, which
    // the pane finds as its surrounding dialog.
    CDlgKxInfoDataBrowse browser(CDlgKxInfoDataBrowse::IDD_POPUP, nullptr);
    ASSERT_TRUE(browser.Create(CDlgKxInfoDataBrowse::IDD_POPUP, nullptr));
    auto* manager = new CKxHtmlManView;
    ASSERT_TRUE(manager->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &browser, 1));
    manager->OpenUrl(blank_);
    CKxIEView* pane = manager->GetActivePane();
    ASSERT_NE(pane, nullptr);
    pane->Navigate(reservation);
    pane->Navigate(update);
    // Neither page was loaded, so the browser took both links.
    EXPECT_EQ(pane->GetLocationURL(), blank_);
    browser.DestroyWindow();
}

}  // namespace
}  // namespace infotest
