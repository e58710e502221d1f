/*
 * Tests the HTML manager view through its real window: opening addresses, tabs and their titles,
 * the address bar, the association template, the layout record, the menus, Esc, favourites and
 * linked texts. A test drives the view by calls or by sent messages, then reads the result back
 * from the panes, the strip, the address box or the frame's notes. Popup menus and dialogs do not
 * wait for a user: a ModalHook set before the command records what would be shown and returns the
 * choice. Page files are written before they are opened, and a pane's location is compared with
 * the path that writing returned.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "foundation/DataTipHost.h"
#include "foundation/FoundationServices.h"
#include "foundation/IniFile.h"
#include "frame/CChildFrame.h"
#include "frame/CChildFrameSplit.h"
#include "info/CKxDialogFavHis.h"
#include "info/CKxHtmlManView.h"
#include "info/CKxIERelationStrSetDlg.h"
#include "info/CKxIEView.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/base/CRect.h"
#include "platform/core/CArchive.h"
#include "platform/html/HtmlControl.h"
#include "platform/sys/CMemFile.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WinStyles.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/COrielDoc.h"
#include "shell/PageEntry.h"
#include "tests/info/HtmlManFixture.h"
#include "tests/shell/TickerFixture.h"
#include "tests/support/httpserver/HttpTestServer.h"
#include "tests/support/ui/WaitUntil.h"
#include "views/CViewCutPage.h"
#include "views/CZelCoolTab.h"
#include "views/ContentMenuApi.h"

namespace infotest {
namespace {

using Titles = std::vector<std::string>;

// Adds two titled pages and two readers to the fixture. The titles are one character long, so a
// tab can show them uncut and a test can compare them whole.
class HtmlManViewTest : public HtmlManTest {
protected:
    // The base SetUp runs first, so the application and the view exist before the pages are
    // written.
    void SetUp() override {
        HtmlManTest::SetUp();
        first_ = WriteTitledPage("first.htm", "甲");
        second_ = WriteTitledPage("second.htm", "乙");
    }

    // Reads the text from the edit box itself, so a check covers what the bar shows and not what
    // the view remembers.
    CString AddressText() {
        CString text;
        manager_->GetAddressBar().m_wndAddress.GetWindowText(text);
        return text;
    }
    // The pane's rectangle comes in screen coordinates and is turned into the manager's client
    // coordinates, so it can be compared with GetContentRect.
    CRect PaneRect(CWnd* pane) const {
        CRect rect;
        pane->GetWindowRect(&rect);
        manager_->ScreenToClient(&rect);
        return rect;
    }

    // Full paths as WritePage returned them. A pane reports a local page by the same text, so they
    // compare directly with GetLocationURL.
    CString first_;
    CString second_;
};

// Without a home page of the user's the start page shipped in the
// settings folder opens, whatever the case of its name.
TEST_F(HtmlManViewTest, OpenUrlWithoutAHomePageShowsTheShippedStartPage) {
    // The file is written in lower case inside the settings folder. It has to exist before the
    // empty URL is opened, since that call looks for the start page.
    WriteTitledPage("Setting\\default.htm", "首页");
    manager_->OpenUrl("");
    EXPECT_EQ(TabTitles(), Titles{"首页"});
}

// Back is the witness in this test: a load adds a step to the pane's history, so the page that
// back leads to tells whether an address was loaded again.
TEST_F(HtmlManViewTest, OpenUrlMakesAPaneAndDoesNotReloadTheAddressShown) {
    // The view starts without a pane; the first OpenUrl makes one.
    EXPECT_EQ(manager_->GetActivePane(), nullptr);
    // An empty URL on a pane without an address: the home page.
    manager_->OpenUrl("");
    CKxIEView* pane = manager_->GetActivePane();
    ASSERT_NE(pane, nullptr);
    // No start page was written in this test, so the pane ends on the blank page.
    EXPECT_EQ(pane->GetLocationURL(), "about:blank");

    manager_->OpenUrl(first_);
    manager_->OpenUrl(second_);
    // One title after two addresses shows that the second page replaced the first in the same tab.
    EXPECT_EQ(TabTitles(), Titles{"乙"});
    EXPECT_EQ(AddressText(), second_);
    // The address shown, in any case, and the empty URL are not loaded
    // again: back still leads to the first page.
    CString upper = second_;
    // The path becomes C:\JOLENSTAR\SECOND.HTM, which must count as the address already shown.
    upper.MakeUpper();
    manager_->OpenUrl(upper);
    manager_->OpenUrl("");
    // Had either call above loaded the page again, back would lead to the second page instead of
    // the first.
    pane->GoBack();
    EXPECT_EQ(pane->GetLocationURL(), first_);
    // The address bar always loads.
    manager_->Navigate(first_);
    pane->GoBack();
    EXPECT_EQ(pane->GetLocationURL(), first_);
    EXPECT_EQ(manager_->GetTabWindows().size(), 1u);
}

TEST_F(HtmlManViewTest, TheAddressBarSitsAboveTheActivePaneUntilItIsRemoved) {
    manager_->OpenUrl(first_);
    CKxIEView* pane = manager_->GetActivePane();
    CRect bar;
    manager_->GetAddressBar().GetWindowRect(&bar);
    manager_->ScreenToClient(&bar);
    CRect content;
    manager_->GetContentRect(&content);
    EXPECT_EQ(bar.top, content.top);
    EXPECT_EQ(bar.Width(), content.Width());
    EXPECT_EQ(bar.Height(), 30);
    // The pane begins at the bar's lower edge and runs two pixels past the content's right edge,
    // while the bar has exactly the content's width.
    EXPECT_EQ(PaneRect(pane), CRect(content.left, bar.bottom, content.right + 2, content.bottom));
    EXPECT_TRUE(pane->IsWindowVisible());

    // The address goes right of the button to the bar's edge.
    CRect go;
    // The button, the box and the bar are all measured in screen coordinates here, so their edges
    // can be compared without conversion.
    manager_->GetAddressBar().GetDlgItem(CHtmlAddressBar::IDC_GO)->GetWindowRect(&go);
    CRect address;
    manager_->GetAddressBar().m_wndAddress.GetWindowRect(&address);
    CRect barOnScreen;
    manager_->GetAddressBar().GetWindowRect(&barOnScreen);
    EXPECT_EQ(address.left, go.right + 10);
    EXPECT_EQ(address.right, barOnScreen.right - 1);
    EXPECT_EQ(address.top, go.top);

    // Enter in the address and the button load the address; an empty one
    // leaves Enter to the box.
    manager_->GetAddressBar().m_wndAddress.SetWindowText(second_);
    // The key message is built by hand and given straight to PreTranslateMessage, so the test
    // needs neither the focus nor a message loop. The same message serves again below for the
    // empty box.
    MSG enter{};
    enter.hwnd = manager_->GetAddressBar().m_wndAddress.m_hWnd;
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    EXPECT_TRUE(manager_->GetAddressBar().PreTranslateMessage(&enter));
    EXPECT_EQ(pane->GetLocationURL(), second_);
    manager_->GetAddressBar().m_wndAddress.SetWindowText(first_);
    // The frame's idle update leaves the bar's own button working.
    manager_->GetAddressBar().OnUpdateCmdUI(frame_, TRUE);
    EXPECT_TRUE(manager_->GetAddressBar().GetDlgItem(CHtmlAddressBar::IDC_GO)->IsWindowEnabled());
    manager_->GetAddressBar().SendMessage(WM_COMMAND, CHtmlAddressBar::IDC_GO, 0);
    EXPECT_EQ(pane->GetLocationURL(), first_);
    // With the box empty, Enter must leave the pane on the first page. The location is what is
    // checked, not the call's result.
    manager_->GetAddressBar().m_wndAddress.SetWindowText("");
    manager_->GetAddressBar().PreTranslateMessage(&enter);
    EXPECT_EQ(pane->GetLocationURL(), first_);

    manager_->SetAddressBar(0);
    // Removing the bar destroys its window, and the pane moves up to the top of the content.
    EXPECT_FALSE(::IsWindow(manager_->GetAddressBar().m_hWnd));
    EXPECT_EQ(PaneRect(pane).top, content.top);
    // Addresses have nowhere to go now; panes still navigate.
    manager_->OpenUrl(second_);
    EXPECT_EQ(pane->GetLocationURL(), second_);
}

TEST_F(HtmlManViewTest, ANewWindowOfAPageIsABackgroundTabUnlessNewTabsAreActivated) {
    // The flag is stored in the profile, so the test sets it rather than rely on a starting value.
    manager_->SetActiveNewWnd(FALSE);
    // The link is relative, so it resolves to second.htm in the folder of links.htm, the page that
    // SetUp wrote.
    manager_->OpenUrl(WritePage("links.htm", "<html><body><a href=\"second.htm\" target=\"_blank\">new</a></body></html>"));
    CKxIEView* first = manager_->GetActivePane();
    // Clicks the page's first link. Its _blank target asks for a new window, which the manager
    // turns into a tab.
    first->GetBrowser()->ClickLink(0);
    ASSERT_EQ(manager_->GetTabWindows().size(), 2u);
    EXPECT_EQ(manager_->GetActivePane(), first);
    EXPECT_EQ(strip_->GetCurSel(), 0);
    EXPECT_EQ(AddressText(), first->GetLocationURL()) << "a background tab's page leaves the address";
    EXPECT_EQ(Pane(1)->GetLocationURL(), second_);
    EXPECT_EQ(TabTitles()[1], "乙");
    // Switching tabs shows the other pane and its title is the page's.
    EXPECT_EQ(manager_->ActivateTab(1), 1);
    EXPECT_EQ(manager_->GetActivePane(), Pane(1));
    EXPECT_TRUE(Pane(1)->IsWindowVisible());
    EXPECT_FALSE(first->IsWindowVisible());
    EXPECT_EQ(manager_->GetTitleText(), "乙");
    EXPECT_EQ(AddressText(), second_) << "the address bar shows the shown tab's address";
    // The first page must be in front again, as the click further down has to come from the active
    // pane.
    manager_->ActivateTab(0);
    EXPECT_EQ(AddressText(), Pane(0)->GetLocationURL());

    // The tab menu's "总是激活最后一个窗口" turns it on, and the profile keeps it.
    manager_->SetActiveNewWnd(FALSE);
    manager_->RunTabCommand(CKxHtmlManView::kTabActivateNew);
    EXPECT_TRUE(manager_->GetActiveNewWnd());
    // The default of -1 is neither off nor on, so a value that was not written fails the check.
    EXPECT_EQ(AfxGetApp()->GetProfileInt("ZelViewTab", "ActiveNewWnd", -1), 1);
    first->GetBrowser()->ClickLink(0);
    ASSERT_EQ(manager_->GetTabWindows().size(), 3u);
    // The same link opens a third tab, at index 2. This time the pane and the strip's selection
    // both move to it.
    EXPECT_EQ(manager_->GetActivePane(), Pane(2));
    EXPECT_EQ(strip_->GetCurSel(), 2);
}

TEST_F(HtmlManViewTest, ClosingTheOnlyTabLeavesOneBlankPane) {
    manager_->SetActiveNewWnd(FALSE);
    manager_->OpenUrl(first_);
    // FALSE leaves the new tab in the background. It has no page yet and so carries the
    // placeholder title.
    manager_->CreateNewPane(FALSE);
    EXPECT_EQ(TabTitles(), (Titles{"甲", CKxHtmlManView::kNewTabTitle}));
    manager_->CloseCurrentPane();
    EXPECT_EQ(manager_->GetTabWindows().size(), 1u);
    CKxIEView* last = manager_->GetActivePane();
    ASSERT_NE(last, nullptr);
    // This closes the last remaining tab. The view must not end up empty: it has one pane again,
    // visible and on the blank page.
    manager_->CloseCurrentPane();
    ASSERT_EQ(manager_->GetTabWindows().size(), 1u);
    CKxIEView* blank = manager_->GetActivePane();
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->GetLocationURL(), "about:blank");
    EXPECT_TRUE(blank->IsWindowVisible());
}

// The tips the data tip was asked to show: caption and text.
std::vector<std::pair<CString, CString>> g_tips;
// Stands in for the data tip. Calls that hide a tip are passed over, and the fonts and colours of
// the second callback are ignored. The callbacks capture nothing, so what they record goes to
// g_tips, which outlives a test and has to be cleared before use.
const DataTipHost kTipRecorder{
    [](POINT, const CString& title, const CString& text, int, HWND, bool hide) {
        if (!hide) g_tips.emplace_back(title, text);
    },
    [](CFont*, CFont*, const COLORREF*, const COLORREF*, const COLORREF*, const COLORREF*) {}};

// The pointer resting on a tab whose long page title was cut shows the
// full title as a tip; a tab showing its whole title shows none. The
// panes are set in with a sunken edge.
TEST_F(HtmlManViewTest, APointerOnACutTabTitleShowsThePagesFullTitle) {
    const char* title = "上海证券交易所上市公司公告全文";
    manager_->SetActiveNewWnd(FALSE);
    manager_->OpenUrl(WriteTitledPage("long.htm", title));
    manager_->CreateNewPane(FALSE);
    CKxIEView* second = Pane(1);
    ASSERT_NE(second, nullptr);
    // Gives the second tab a title of one character, which fits, as the counterpart to the cut
    // one.
    second->Navigate(first_);
    const Titles titles = TabTitles();
    ASSERT_EQ(titles.size(), 2u);
    // The dots prove that the strip really cut the title. Without a cut there would be no tip to
    // expect, so the test stops here if they are missing.
    ASSERT_NE(titles[0].find("..."), std::string::npos);
    EXPECT_NE(Pane(0)->GetExStyle() & WS_EX_CLIENTEDGE, 0u);

    // The host is shared by the whole process, so the former one is kept and put back.
    const DataTipHost* kept = GetDataTipHost();
    GetFoundationServices().dataTipHost = &kTipRecorder;
    g_tips.clear();
    // Rests the pointer on the middle of a tab. The item's rectangle is in the strip's client
    // coordinates and the pointer moves in screen coordinates; Pump then lets the strip handle the
    // move.
    const auto rest = [this](int tab) {
        CPoint point = CRect(strip_->GetItemRecord(tab)->rect).CenterPoint();
        strip_->ClientToScreen(&point);
        backend_->MouseMove(point);
        Pump();
    };
    // The uncut tab comes first, while the list is still empty, so a tip recorded for it cannot be
    // mistaken for the other tab's.
    rest(1);
    EXPECT_TRUE(g_tips.empty());
    rest(0);
    // Restored ahead of the ASSERT, which leaves the test at once when it fails.
    GetFoundationServices().dataTipHost = kept;
    ASSERT_FALSE(g_tips.empty());
    EXPECT_EQ(g_tips.back(), std::make_pair(CString("提示"), CString(title)));
}

TEST_F(HtmlManViewTest, TheAssociationTemplateIsLearnedFromAddressesHoldingTheStockCode) {
    shelltest::AddTickerMarket(0x1200, 1000, {{0x1201, "600036", "招行", 0}});
    const StockCode code = shelltest::TickerCode(0x1201, "600036");
    // The page's stock supplies the code, here 600036, that is looked for in addresses.
    manager_->SetPageStockCode(FindStockByCode(&code, FALSE));
    manager_->OpenUrl(first_);
    // The template before an address is shown, that address, and the template expected after it.
    struct Case {
        const char* before;
        const char* address;
        const char* after;
    };
    // In the first case the code stands twice in the address and both places become %s. In the
    // second the address lacks the code, so the template stays. In the third the template is empty
    // and stays empty, although the address holds the code.
    const Case cases[] = {
        {"http://f10/%s.htm", "http://f10/600036/news.htm?code=600036", "http://f10/%s/news.htm?code=%s"},
        {"http://f10/%s.htm", "http://f10/index.htm", "http://f10/%s.htm"},
        {"", "http://f10/600036.htm", ""},
    };
    for (const Case& c : cases) {
        HtmlRelationRecord record{};
        std::strcpy(record.name, "F10");
        std::strcpy(record.urlTemplate, c.before);
        // Sets the template afresh for each case, so nothing learned from the case before carries
        // over.
        manager_->SetRelation(record);
        // Showing an address is what triggers the learning; no page has to be loaded for it.
        manager_->SetAddressText(c.address);
        EXPECT_EQ(manager_->GetRelationUrl(), c.after) << c.address;
        EXPECT_EQ(manager_->GetRelationName(), "F10");
        EXPECT_EQ(AddressText(), c.address);
    }
    // The local default page is never shown, written in any form.
    CString page = CKxIEView::DefaultPage();
    page.Replace("\\", "/");
    page.Replace(" ", "%20");
    page.MakeLower();
    manager_->SetAddressText("file:///" + page + "?q=a%20b");
    // The box keeps the address of the last case above, which shows that the default page's
    // address was dropped.
    EXPECT_EQ(AddressText(), "http://f10/600036.htm");
    // Fields without a terminating zero end at their size.
    HtmlRelationRecord full{};
    // Fills the name and the template to their last byte, so a reader that looks for a terminating
    // zero would run on into the next field.
    std::memset(&full, 'a', sizeof full);
    // The URL is emptied, because a record with a URL would open it.
    std::memset(full.url, 0, sizeof full.url);
    manager_->SetRelation(full);
    EXPECT_EQ(manager_->GetRelationName().GetLength(), 128);
    EXPECT_EQ(manager_->GetRelationUrl().GetLength(), 256);
    // A record with a URL opens it.
    HtmlRelationRecord record{};
    std::strcpy(record.url, second_);
    manager_->SetRelation(record);
    EXPECT_EQ(manager_->GetActivePane()->GetLocationURL(), second_);
}

TEST_F(HtmlManViewTest, TheLayoutRecordKeepsTheAddressAndTheAssociation) {
    manager_->OpenUrl(second_);
    HtmlRelationRecord record{};
    std::strcpy(record.name, "资料");
    std::strcpy(record.urlTemplate, "http://x/%s");
    manager_->SetRelation(record);
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        manager_->SerializeCurrentRegion(out);
    }
    file.SeekToBegin();
    // Clears the association and shows another page, so that what is found after loading can come
    // from the record alone.
    manager_->SetRelation(HtmlRelationRecord{});
    manager_->OpenUrl(first_);
    {
        CArchive in(&file, CArchive::load);
        // The same method stores and loads; the archive's direction decides which.
        manager_->SerializeCurrentRegion(in);
    }
    EXPECT_EQ(manager_->GetActivePane()->GetLocationURL(), second_);
    EXPECT_EQ(manager_->GetRelationName(), "资料");
    EXPECT_EQ(manager_->GetRelationUrl(), "http://x/%s");
}

TEST_F(HtmlManViewTest, TheTabMenuMarksTheZoomAndTheFlagAndRunsItsCommands) {
    manager_->OpenUrl(first_);
    CKxIEView* pane = manager_->GetActivePane();
    // Command 12 sets zoom 3, which the menu must then mark in its fonts sub-menu.
    manager_->RunTabCommand(12);
    EXPECT_EQ(pane->GetBrowser()->Zoom(), 3);
    std::vector<std::pair<std::string, UINT>> items;
    std::vector<std::string> fontsMarked;
    UINT answer = 15;
    // Records the popup menu and chooses an item in the user's place. The lambda holds answer by
    // reference, so a later assignment changes the next choice. Other modal requests get no answer
    // from it.
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        // Cleared on each menu, so the lists describe the latest one.
        items.clear();
        fontsMarked.clear();
        CMenu* menu = CMenu::FromHandle(request.menu);
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            // Keeps just the check mark's bit, so an entry compares as either 0 or MF_CHECKED.
            items.emplace_back(text.GetString(), menu->GetMenuState(i, MF_BYPOSITION) & MF_CHECKED);
            if (CMenu* fonts = menu->GetSubMenu(static_cast<int>(i))) {
                for (UINT f = 0; f < fonts->GetMenuItemCount(); ++f) {
                    if (!(fonts->GetMenuState(f, MF_BYPOSITION) & MF_CHECKED)) continue;
                    CString font;
                    fonts->GetMenuString(f, font, MF_BYPOSITION);
                    fontsMarked.emplace_back(font.GetString());
                }
            }
        }
        return static_cast<INT_PTR>(answer);
    });
    manager_->SetActiveNewWnd(TRUE);
    manager_->TrackTabMenu();
    EXPECT_EQ(fontsMarked, Titles{"较大(&L)"});
    // The hook chose 15, which took the zoom from 3 to 0. The mark recorded above is still the one
    // for 3, as the menu was read before the choice ran.
    EXPECT_EQ(pane->GetBrowser()->Zoom(), 0);
    // One tab: the strip is not shown and "关闭" is left out.
    ASSERT_EQ(items.size(), 13u);
    EXPECT_EQ(items[0].first, "后退(&B)");
    EXPECT_EQ(items[12], (std::pair<std::string, UINT>{"总是激活最后一个窗口(&W)", MF_CHECKED}));

    // TRUE brings the new tab to the front, so the close command below removes it and leaves the
    // first pane.
    manager_->CreateNewPane(TRUE);
    answer = CKxHtmlManView::kTabClose;
    manager_->TrackTabMenu();
    // A second tab adds two entries to the thirteen, the last of them the close command.
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(items[14].first, "关闭(&C)");
    EXPECT_EQ(manager_->GetTabWindows(), std::vector<CWnd*>{pane});
}

TEST_F(HtmlManViewTest, EscapeIsThePagesAndTheDrawingFillsAViewWithoutPanes) {
    MSG escape{};
    escape.hwnd = manager_->m_hWnd;
    escape.message = WM_KEYDOWN;
    escape.wParam = VK_ESCAPE;
    // No address was opened, so there is no pane to take the key and the manager has to handle it
    // alone.
    EXPECT_TRUE(manager_->PreTranslateMessage(&escape));
    manager_->Invalidate();
    Pump();
    // The point lies well inside the view of 480 by 360, where a pane would otherwise cover the
    // background.
    EXPECT_EQ(ScreenPixel(manager_->m_hWnd, {200, 200}), CKxView::GetChartBackColor());
}

// Esc in the manager or in its pane is the page's Esc: with no page of
// its own to go back to, the page behind comes forward.
TEST_F(HtmlManViewTest, EscapeLeavesThePageForThePageBehind) {
    manager_->OpenUrl(first_);
    CKxIEView* pane = manager_->GetActivePane();
    ASSERT_NE(pane, nullptr);
    // A second page with its own template, so that there is something behind the analysis page to
    // go back to.
    CKxMultiDocTemplate behind(129, RUNTIME_CLASS(COrielDoc), RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CViewCutPage));
    CDocument* document = behind.CreateNewDocument();
    PageEntry entry;
    auto* other = static_cast<CChildFrame*>(behind.CreateNewFrame(document, nullptr, &entry));
    ASSERT_NE(other, nullptr);
    behind.InitialUpdateFrame(other, document, TRUE);
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    ASSERT_NE(main, nullptr);
    for (CWnd* target : {static_cast<CWnd*>(manager_), static_cast<CWnd*>(pane)}) {
        // The new page came to the front when it was shown, and Esc brings it forward again in
        // each round, so the analysis page is activated before each key.
        main->MDIActivate(frame_);
        ASSERT_EQ(main->MDIGetActive(), frame_);
        MSG escape{};
        escape.hwnd = target->m_hWnd;
        escape.message = WM_KEYDOWN;
        escape.wParam = VK_ESCAPE;
        EXPECT_TRUE(target->PreTranslateMessage(&escape));
        EXPECT_EQ(main->MDIGetActive(), other) << (target == pane ? "pane" : "manager");
    }
    // The extra frame goes while its template, a local of this test, still exists.
    other->DestroyWindow();
}

TEST_F(HtmlManViewTest, TheFavouritesFolderIsAMenuOfItsShortcutsAndTakesTheCurrentPage) {
    // Points the user's favourites folder at a test folder. This has to happen before the first
    // favourites command, which looks the folder up.
    HKEY key{};
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER,
                             "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", 0,
                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const char folder[] = "C:\\JolenStar\\Fav";
    // The size includes the terminating zero, as registry strings need it: the path has 16
    // characters, so 17 bytes are stored. An array is used because sizeof on a pointer would give
    // the pointer's size.
    RegSetValueEx(key, "Favorites", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(folder), sizeof folder);
    RegCloseKey(key);
    // Writes a shortcut in the ini form of .url files, under the favourites folder.
    const auto shortcut = [](const char* name, const CString& url) {
        WritePage((std::string("Fav\\") + name).c_str(), ("[InternetShortcut]\r\nURL=" + std::string(url)).c_str());
    };
    plat::CreateFolders("C:\\JolenStar\\Fav\\Sub");
    // b is written before A, and the names differ in case, so the order in the menu must come from
    // sorting.
    shortcut("b.url", first_);
    shortcut("A.url", second_);
    shortcut("Sub\\c.url", first_);
    // Neither this file, which lacks the .url ending, nor the empty folder below may appear in the
    // menu.
    shortcut("notes.txt", first_);
    plat::CreateFolders("C:\\JolenStar\\Fav\\Empty");
    manager_->OpenUrl(first_);

    std::vector<std::string> shown;
    UINT answer = 2;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        shown.clear();
        CMenu* top = CMenu::FromHandle(request.menu);
        // The shortcuts may hang in a sub-menu of the first item or stand in the menu itself;
        // either form is read.
        CMenu* tree = top->GetSubMenu(0) ? top->GetSubMenu(0) : top;
        for (UINT i = 0; i < tree->GetMenuItemCount(); ++i) {
            CString text;
            tree->GetMenuString(i, text, MF_BYPOSITION);
            // Windows gives -1 as the id of an item that opens a sub-menu, which is why the folder
            // is expected with UINT(-1).
            shown.emplace_back(std::string(text) + ":" + std::to_string(tree->GetMenuItemID(static_cast<int>(i))));
        }
        return static_cast<INT_PTR>(answer);
    });
    manager_->SendMessage(WM_COMMAND, CKxHtmlManView::kFavoritesMenuCommand, 0);
    // Sorted without regard to case; the sub-folder's shortcut is number 3.
    EXPECT_EQ(shown, (Titles{"A:1", "b:2", "Sub:" + std::to_string(UINT(-1))}));
    EXPECT_EQ(manager_->GetActivePane()->GetLocationURL(), first_);
    // Number 1 is A.url, which leads to the second page. Number 3 is c.url inside Sub and leads
    // back to the first, so the numbering runs on into sub-folders.
    answer = 1;
    manager_->SendMessage(WM_COMMAND, CKxHtmlManView::kFavoritesMenuCommand, 0);
    EXPECT_EQ(manager_->GetActivePane()->GetLocationURL(), second_);
    answer = 3;
    manager_->SendMessage(WM_COMMAND, CKxHtmlManView::kFavoritesMenuCommand, 0);
    EXPECT_EQ(manager_->GetActivePane()->GetLocationURL(), first_);

    // The favourites window shows that folder; a second command shows the
    // same window.
    manager_->SendMessage(WM_COMMAND, CKxHtmlManView::kFavHisCommand, 0);
    // The window takes the activation when it opens, so it can be found as the active window.
    auto* window = dynamic_cast<CKxDialogFavHis*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_strFolder, "C:\\JolenStar\\Fav\\");
    // Hidden, not destroyed: the next command has to bring this window back, as the old pointer is
    // used to check it.
    window->ShowWindow(SW_HIDE);
    manager_->SendMessage(WM_COMMAND, CKxHtmlManView::kFavHisCommand, 0);
    EXPECT_TRUE(window->IsWindowVisible());
    window->DestroyWindow();

    manager_->SendMessage(WM_COMMAND, CKxHtmlManView::kAddFavoriteCommand, 0);
    CString added;
    // The shortcut is named after the page's title, and its URL entry holds the page's address.
    IniReadString("InternetShortcut", "URL", added, "C:\\JolenStar\\Fav\\甲.url");
    EXPECT_EQ(added, first_);
}

TEST_F(HtmlManViewTest, ThePageMenuOfTheSplitAnalysisPageGoesToTheFrameAndOtherPagesShowLess) {
    manager_->OpenUrl(first_);
    std::vector<std::string> shown;
    std::vector<std::string> given;
    UINT answer = CKxTabManagerView::kStripTopCommand;
    // Answers two kinds of request. The association dialog is recognised by its class; its pair is
    // recorded, replaced and confirmed with IDOK. A popup menu is recorded and answered with the
    // current choice.
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (auto* dialog = dynamic_cast<CKxIERelationStrSetDlg*>(request.object); dialog && dialog->m_pRelation) {
            given = {std::string(dialog->m_pRelation->strName), std::string(dialog->m_pRelation->strUrl)};
            *dialog->m_pRelation = RelationPair{"资料", "http://info/%s"};
            return IDOK;
        }
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        shown.clear();
        CMenu* menu = CMenu::FromHandle(request.menu);
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            shown.emplace_back(text.GetString());
        }
        return static_cast<INT_PTR>(answer);
    });
    // Opening the page above may have left notes, such as its title, so the list is emptied before
    // the command.
    frame_->noted.clear();
    manager_->SendMessage(WM_COMMAND, CKxHtmlManView::kPageMenuCommand, 0);
    EXPECT_EQ(shown, (Titles{"返回\tEsc", "", "标签顶部显示", "关闭当前页面", "", "设置关联字串...", "", "收藏夹...", "添加到收藏夹", "收藏夹和历史记录..."}));
    // The chosen item reaches the frame as a WM_COMMAND, which the frame notes and then passes on
    // to its base class.
    EXPECT_EQ(frame_->noted, Titles{"command 40520"});
    EXPECT_EQ(frame_->GetActiveView(), manager_);

    // The association dialog starts from the view's pair and gives it back
    // on OK.
    HtmlRelationRecord record{};
    std::strcpy(record.name, "F10");
    std::strcpy(record.urlTemplate, "http://f10/%s");
    manager_->SetRelation(record);
    answer = CKxHtmlManView::kRelationCommand;
    // Two requests pass through the hook within this one call: first the menu, which answers with
    // the association command, then the dialog which that command opens.
    manager_->SendMessage(WM_COMMAND, CKxHtmlManView::kPageMenuCommand, 0);
    EXPECT_EQ(given, (Titles{"F10", "http://f10/%s"}));
    EXPECT_EQ(manager_->GetRelationName(), "资料");
    EXPECT_EQ(manager_->GetRelationUrl(), "http://info/%s");

    // Another page: only "返回", which runs the page's escape action; with
    // the tab menu flag the tab menu instead.
    PageEntry entry = frame_->GetPageEntry();
    entry.pageType = 26040;
    frame_->SetPageEntry(entry);
    frame_->noted.clear();
    answer = CKxHtmlManView::kPageBackCommand;
    manager_->SendMessage(WM_COMMAND, CKxHtmlManView::kPageMenuCommand, 0);
    EXPECT_EQ(shown, (Titles{"返回\tEsc", "", "收藏夹...", "添加到收藏夹", "收藏夹和历史记录..."}));
    // Going back is done by the view itself, with no command sent to the frame.
    EXPECT_TRUE(frame_->noted.empty());
    manager_->SetViewFlags(CKxHtmlManView::kViewFlagTabMenu, FALSE);
    // Zero chooses nothing, so this call just shows which menu comes up.
    answer = 0;
    manager_->SendMessage(WM_COMMAND, CKxHtmlManView::kPageMenuCommand, 0);
    EXPECT_EQ(shown.front(), "后退(&B)");
}

TEST_F(HtmlManViewTest, ThePageMenuInsertsTheContentMenuAndASplitFrameKeepsOnlyBackAndTheAssociation) {
    // The content menu has to exist before the page menu is built, as its entry is inserted there.
    // It is freed once both menus have been recorded.
    BuildContentMenu();
    std::vector<Titles> shown;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        CMenu* menu = CMenu::FromHandle(request.menu);
        Titles titles;
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            titles.emplace_back(text.GetString());
        }
        // Both menus are kept in order, the plain frame's first and the split frame's second, and
        // compared together at the end.
        shown.push_back(titles);
        return 0;
    });
    manager_->SendMessage(WM_COMMAND, CKxHtmlManView::kPageMenuCommand, 0);
    auto* split = dynamic_cast<CChildFrame*>(OpenAnalysisPage(RUNTIME_CLASS(CChildFrameSplit), RUNTIME_CLASS(CKxHtmlManView)));
    ASSERT_NE(split, nullptr);
    auto* inSplit = dynamic_cast<CKxHtmlManView*>(split->GetActiveView());
    ASSERT_NE(inSplit, nullptr);
    inSplit->SendMessage(WM_COMMAND, CKxHtmlManView::kPageMenuCommand, 0);
    FreeContentMenu();
    // The second list lacks the content entry, the strip's position and the closing of the page,
    // although the content menu still existed when it was built.
    EXPECT_EQ(shown, (std::vector<Titles>{
                         {"返回\tEsc", "", "插入内容", "标签顶部显示", "关闭当前页面", "", "设置关联字串...", "", "收藏夹...", "添加到收藏夹", "收藏夹和历史记录..."},
                         {"返回\tEsc", "", "设置关联字串...", "", "收藏夹...", "添加到收藏夹", "收藏夹和历史记录..."},
                     }));
}

TEST_F(HtmlManViewTest, ALinkedTextIsFetchedIntoOutTxtWithoutHoldingThePageAndThenShown) {
    testsupport::HttpTestServer server;
    testsupport::HttpAnswer held = testsupport::HttpAnswer::Plain(200, "研究报告正文");
    held.pauseAfter = 0;
    // The gate is shared, so the test can still raise it after the answer has been handed to the
    // server.
    held.gate = std::make_shared<plat::SignalFd>();
    server.Answer("/yb/report.txt", held);
    manager_->OpenUrl(first_);
    // The message carries a bare pointer to the text. SendMessage returns after the message is
    // handled, so the string outlives its use.
    const auto click = [this](const std::string& url) {
        return manager_->SendMessage(g_msgHtmlClickUrl, 0, reinterpret_cast<LPARAM>(url.c_str()));
    };
    // The marker splits the link: the address to fetch stands before it, and the last field, 报告一,
    // names the text file.
    EXPECT_EQ(click(server.Url("/yb/report.txt") + "&KXINFOKXURL&yb&报告一"), 1);
    // Waiting for the request makes sure that the fetch is under way during the checks that
    // follow.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return server.Requests().size() == 1; }, "the text's request"));
    // The answer is held: the page paints and takes characters meanwhile.
    manager_->Invalidate();
    Pump();
    frame_->noted.clear();
    // The pane hands the character to its frame, which notes it by its code, 97 for a.
    MSG typed{Pane(0)->m_hWnd, WM_CHAR, 'a', 0, 0, {}};
    EXPECT_TRUE(Pane(0)->PreTranslateMessage(&typed));
    EXPECT_EQ(frame_->noted, Titles{"char 97"});
    // The old page stays in the pane until the whole text has arrived.
    EXPECT_EQ(Pane(0)->GetLocationURL(), first_);

    held.gate->Raise();
    const CString file = GetAppPath(kPathSetting) + "OutTxt\\报告一.txt";
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Pane(0)->GetLocationURL() == "file:\\" + file; }, "the text shown"));
    // A missing file reads as empty text and so fails the comparison.
    EXPECT_EQ(plat::ReadFileContents(file.str()).value_or(""), "研究报告正文");
    EXPECT_EQ(server.Requests()[0].path, "/yb/report.txt");

    // No file named, a name leading out of the folder, one field: nothing
    // is fetched; a link without the marker is the page's own.
    EXPECT_EQ(click(server.Url("/x") + "&KXINFOKXURL&..\\..\\外面"), 0);
    EXPECT_EQ(click(server.Url("/x") + "&KXINFOKXURL&"), 0);
    EXPECT_EQ(click(server.Url("/x") + "KXINFOKXURL"), 0);
    // The result tells the cases apart: 0 for a marked link that cannot be used, 1 for an ordinary
    // link.
    EXPECT_EQ(click(server.Url("/x")), 1);
    EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace infotest
