/*
 * Keeps a set of browser panes as tabs of one view and passes navigation, menus and key input to
 * the pane that is active. OpenUrl and Navigate are the ways in; both fall back on CreateNewPane
 * when no pane is active, and an address then comes back through SetAddressText. LayoutRegions
 * puts the address bar on top and gives the active pane the rest of the content area. The
 * association pair, a name and an address template, comes from a record, a dialog or an archive,
 * and SetAddressText renews the template from the addresses it is given. The popup menus return
 * the chosen command to the code that opened them, which runs it directly or sends it on as
 * WM_COMMAND.
 */
#include "info/CKxHtmlManView.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "comm/CStockInfo.h"
#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ViewFlagBits.h"
#include "foundation/TextSplit.h"
#include "disk/info/InfoFolders.h"
#include "frame/CChildFrameSplit.h"
#include "frame/CKxChildFrame.h"
#include "info/BrowserFavorites.h"
#include "info/BrowserSettings.h"
#include "info/CDlgBrowserSettings.h"
#include "info/CDlgOrganizeFavorites.h"
#include "info/CDlgPrompt.h"
#include "info/CKxDialogFavHis.h"
#include "info/CKxIERelationStrSetDlg.h"
#include "info/CKxIEView.h"
#include "info/LinkedTextApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/DialogConstants.h"
#include "platform/core/CArchive.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/gdi/CDC.h"
#include "platform/html/HtmlControl.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/MainFrameApi.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "views/ContentMenuApi.h"
#include "views/CZelCoolTab.h"

namespace {

constexpr int kAddressBarHeight = 30;
constexpr UINT kZoomLevels = 4;
constexpr char kViewTabSection[] = "ZelViewTab";
constexpr char kActiveNewKey[] = "ActiveNewWnd";
constexpr char kPageBackText[] = "返回\tEsc";
// A link whose address is a text to fetch, "<address>&KXINFOKXURL&...&<name>",
// is shown from "OutTxt\<name>.txt".
constexpr DWORD kOpenLinkedTextFlags = 1;

// The two fields together tell what kind of row it is. TrackTabMenu tests the text before the
// command, so the 0 in a separator row is not taken for the font sub-menu.
struct MenuEntry {
    const char* text;  // null: a separator
    UINT command;      // 0 with a text: the font sub-menu
};

// The end of the table has a fixed shape: kTabMenuCloseEntries cuts off the last two rows, so a
// new row belongs above the final separator.
constexpr MenuEntry kTabMenu[] = {
    {"后退(&B)", CKxHtmlManView::kTabBack},
    {"前进(&F)", CKxHtmlManView::kTabForward},
    {nullptr, 0},
    {"停止(&P)", CKxHtmlManView::kTabStop},
    {"刷新(&R)", CKxHtmlManView::kTabRefresh},
    {nullptr, 0},
    {"复制(&C)", CKxHtmlManView::kTabCopy},
    {"打印", CKxHtmlManView::kTabPrint},
    {"另存为(&A)...", CKxHtmlManView::kTabSaveAs},
    {nullptr, 0},
    {"字体大小(&X)", 0},
    {nullptr, 0},
    {"总是激活最后一个窗口(&W)", CKxHtmlManView::kTabActivateNew},
    {nullptr, 0},
    {"关闭(&C)", CKxHtmlManView::kTabClose},
};
// The entries left out while the strip is not shown: the last separator
// and the close item.
constexpr std::size_t kTabMenuCloseEntries = 2;

// The commands must stay equal to kTabLargestFont up to kTabSmallestFont, the range RunTabCommand
// tests. The zoom is 15 minus the command: 11 gives 4, 13 gives 2 and 15 gives 0.
constexpr MenuEntry kFontMenu[] = {
    {"最大(&G)", 11}, {"较大(&L)", 12}, {"中(&M)", 13}, {"较小(&S)", 14}, {"最小(&A)", 15},
};

// The program's favourites and history window, or null.
CKxDialogFavHis* g_pFavHisWindow = nullptr;

// The text of a fixed field, up to its first zero byte.
CString FieldText(const char* field, std::size_t size) { return CString(std::string_view(field, strnlen(field, size))); }

// Returns the chosen command instead of leaving it to the message map; TrackTabMenu takes 0 as no
// choice. GetCursorPos gives screen coordinates, so nothing is converted.
UINT TrackMenuAtCursor(HWND owner, CMenu& menu) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    return TrackFramePopupMenu(owner, menu.GetSafeHmenu(), cursor.x, cursor.y, CKxTabManagerView::kTabMenuFlags);
}

// The favourites of a web page's menu: the menu of the favourites, the
// page added to them, the favourites and history window.
constexpr struct {
    UINT command;
    const char* text;
} kFavouriteItems[] = {
    {CKxHtmlManView::kFavoritesMenuCommand, "收藏夹..."},
    {CKxHtmlManView::kAddFavoriteCommand, "添加到收藏夹"},
    {CKxHtmlManView::kFavHisCommand, "收藏夹和历史记录..."},
};

void AppendFavouriteItems(CMenu& menu) {
    menu.AppendMenu(MF_SEPARATOR);
    for (const auto& item : kFavouriteItems) menu.AppendMenu(MF_STRING, item.command, item.text);
}

// Reads the same table that AppendFavouriteItems shows, so a row added there is recognised here at
// once and sent to this view as WM_COMMAND. It still needs an entry of its own in the message map.
bool IsFavouriteItem(UINT command) {
    return std::ranges::any_of(kFavouriteItems, [command](const auto& item) { return item.command == command; });
}

}  // namespace

IMPLEMENT_DYNCREATE(CKxHtmlManView, CKxTabManagerView)
REGISTER_CLASS_ROLE(CKxHtmlManView, ClassRole::kBrowserTabs);

// The pane commands are mapped as a range from back to refresh, so an identifier between the two
// ends reaches OnPaneCommand without a line of its own.
BEGIN_MESSAGE_MAP(CKxHtmlManView, CKxTabManagerView)
    ON_WM_CREATE()
    ON_MESSAGE(CKxIEView::kNewPaneMessage, &CKxHtmlManView::OnNewPane)
    ON_REGISTERED_MESSAGE(g_msgHtmlClickUrl, &CKxHtmlManView::OnClickUrl)
    ON_COMMAND_RANGE(CKxIEView::kBackCommand, CKxIEView::kRefreshCommand, &CKxHtmlManView::OnPaneCommand)
    ON_UPDATE_COMMAND_UI_RANGE(CKxIEView::kBackCommand, CKxIEView::kRefreshCommand,
                               &CKxHtmlManView::OnUpdatePaneCommand)
    ON_COMMAND(CKxHtmlManView::kPageMenuCommand, &CKxHtmlManView::OnPageMenu)
    ON_COMMAND(CKxHtmlManView::kFavoritesMenuCommand, &CKxHtmlManView::OnFavoritesMenu)
    ON_COMMAND(CKxHtmlManView::kAddFavoriteCommand, &CKxHtmlManView::OnAddFavorite)
    ON_COMMAND(CKxHtmlManView::kFavHisCommand, &CKxHtmlManView::OnFavoritesWindow)
END_MESSAGE_MAP()

CKxHtmlManView::CKxHtmlManView() { SetViewFlags(viewflag::kShowTabs, FALSE); }

CKxHtmlManView::~CKxHtmlManView() = default;

// The manager's window has to exist before the address bar can become its child; -1 from the
// manager ends the creation before the bar is made.
int CKxHtmlManView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (OnCreateManager(lpCreateStruct) == -1) return -1;
    m_AddressBar.Create(this);
    return 0;
}

// Null when no tab is active and also when the active tab's view is not a CKxIEView, so a caller
// has to test the result.
CKxIEView* CKxHtmlManView::GetActivePane() const { return dynamic_cast<CKxIEView*>(GetActiveTabView()); }

// Notes the selected tab before the new one goes in, so that a pane opened in the background can
// give the view back to it. With tabs present but none selected, tab 0 is the one to return to.
// Example: tab 1 is selected, activate is FALSE and the setting for new tabs is off; shown is then
// FALSE, and tab 1 is activated again after the insertion.
CKxIEView* CKxHtmlManView::CreateNewPane(BOOL activate) {
    CZelCoolTab* strip = GetTabStripWnd();
    int selected = strip ? strip->GetCurSel() : -1;
    if (selected == -1 && strip && strip->GetItemCount() > 0) selected = 0;
    auto* pane = dynamic_cast<CKxIEView*>(CreateTabView(RUNTIME_CLASS(CKxIEView)));
    if (!pane) return nullptr;
    // A pane may come without a browser control, in which case there is nothing to set the text
    // size on.
    if (plat::HtmlControl* browser = pane->GetBrowser()) browser->SetZoom(GetBrowserSettings().textSize);
    // With no tab to go back to the new one is shown, so the view is never
    // left without a shown pane.
    const BOOL shown = activate || GetActiveNewWnd() || selected == -1;
    InsertTab(kNewTabTitle, pane, -1, shown, kTabInsertFlags);
    // shown can be FALSE only when selected is not -1, and that takes a strip, so strip is not
    // null in this block. The shown view and the strip's selection are set back one after the
    // other.
    if (!shown) {
        ActivateTab(selected);
        strip->SetCurSel(selected);
    }
    return pane;
}

// The pointer becomes a CWnd* before it is turned into the result, so the sender has to read it
// back as CWnd* and cast from there. Zero means that no pane was made; a nonzero wParam asks for
// the new tab to be shown.
LRESULT CKxHtmlManView::OnNewPane(WPARAM wParam, LPARAM) {
    return reinterpret_cast<LRESULT>(static_cast<CWnd*>(CreateNewPane(wParam != 0)));
}

void CKxHtmlManView::OpenUrl(LPCTSTR lpszURL, DWORD dwFlags, LPCTSTR lpszTargetFrameName, LPCTSTR lpszHeaders,
                             const std::string& postData) {
    CKxIEView* pane = GetActivePane();
    if (!pane) pane = CreateNewPane(TRUE);
    if (!pane) return;
    // Stands in for an empty lpszURL. The comparison further down then finds both addresses equal
    // and loads nothing, so the home page is reached only when the pane has no address either.
    const CString current = pane->GetLocationURL();
    const CString url = lpszURL && *lpszURL ? CString(lpszURL) : current;
    if (url.IsEmpty()) {
        const CString home = GetBrowserSettings().homePage;
        if (!home.IsEmpty()) {
            pane->Navigate(home);
        } else if (GetFileAttributes(CKxIEView::DefaultPage()) != INVALID_FILE_ATTRIBUTES) {
            // Without a home page of the user's the shipped start page shows.
            pane->Navigate(CKxIEView::DefaultPage());
        } else {
            pane->GoHome();
        }
    } else if (url.CompareNoCase(current) != 0) {
        // Letter case does not count: Page.htm is not loaded over page.htm. Navigate is the call
        // that loads in any case. The flags, frame name, headers and post data are used on this
        // branch alone.
        pane->Navigate(url, dwFlags, lpszTargetFrameName, lpszHeaders, postData);
    }
}

void CKxHtmlManView::Navigate(LPCTSTR lpszURL) {
    CKxIEView* pane = GetActivePane();
    if (!pane) pane = CreateNewPane(TRUE);
    if (pane) pane->Navigate(lpszURL);
}

// LayoutRegions tests the bar's window and not the mode, so destroying the window is what frees
// its height for the pane. ResetPage is left out while the view has no window of its own.
void CKxHtmlManView::SetAddressBar(int mode) {
    m_nAddressBarMode = mode;
    if (mode == 0 && ::IsWindow(m_AddressBar.m_hWnd)) m_AddressBar.DestroyWindow();
    if (::IsWindow(m_hWnd)) ResetPage();
}

// The name and the template are stored before OpenUrl, because SetAddressText may renew the
// template once the page loads; stored afterwards, they would overwrite what was learned. An empty
// url field leaves the shown page as it is.
void CKxHtmlManView::SetRelation(const HtmlRelationRecord& record) {
    m_strRelationName = FieldText(record.name, sizeof record.name);
    m_strRelationUrl = FieldText(record.urlTemplate, sizeof record.urlTemplate);
    const CString url = FieldText(record.url, sizeof record.url);
    if (!url.IsEmpty()) OpenUrl(url);
}

// Shows the address in the bar, then makes a template of it by putting "%s" where the current
// stock's code stands. With the code 600000, "page?c=600000" becomes "page?c=%s".
void CKxHtmlManView::SetAddressText(LPCTSTR lpszURL) {
    if (!lpszURL || !::IsWindow(m_AddressBar.m_wndAddress.m_hWnd)) return;
    // This folded copy serves only the search for the default page: "c:/my%20dir/a.htm" is
    // compared as "C:\MY DIR\A.HTM". The bar gets the address as it came. A match ends the method,
    // so the bar and the template keep what they had.
    CString compared = lpszURL;
    compared.MakeUpper();
    compared.Replace("/", "\\");
    compared.Replace("%20", " ");
    if (compared.Find(CKxIEView::DefaultPage()) >= 0) return;
    m_AddressBar.m_wndAddress.SetWindowText(lpszURL);
    const CStockInfo* stock = GetCurrentStockInfo();
    // Learning renews a template that is already there and does not start one, so a view without
    // an association stays without.
    if (m_strRelationUrl.IsEmpty() || !stock) return;
    const CString code = stock->code.GetCode();
    CString learned = lpszURL;
    // An address in which the code does not occur leaves the old template in place.
    if (!code.IsEmpty() && learned.Replace(code, "%s") > 0) m_strRelationUrl = learned;
}

int CKxHtmlManView::SetTabTitle(LPCTSTR lpszTitle, CKxIEView* pane) { return RenameTabOfWindow(lpszTitle, pane); }

// A nonzero result of CloseCurrentTab ends the method. On 0 the pane that is still active is
// emptied instead of closed.
void CKxHtmlManView::CloseCurrentPane() {
    if (CloseCurrentTab() != 0) return;
    if (CKxIEView* pane = GetActivePane()) pane->Navigate("about:blank");
}

// One message carries two requests, told apart by wParam: the message's own number asks to close
// the current pane, another value brings a link's address in lParam.
// CKxHtmlView::OnBeforeNavigate2 cancels its navigation on a nonzero result, so 0 is kept for a
// close and for a fetch that did not start.
LRESULT CKxHtmlManView::OnClickUrl(WPARAM wParam, LPARAM lParam) {
    if (wParam == g_msgHtmlClickUrl) {
        CloseCurrentPane();
        return 0;
    }
    const auto* url = reinterpret_cast<LPCTSTR>(lParam);
    if (!url || !*url) return 1;
    const int marker = FindLinkedTextMarker(url);
    // A result of 1 or less counts as no linked text; the click is still answered with 1.
    if (marker <= 1) return 1;
    return FetchLinkedText(url, marker) ? 1 : 0;
}

bool CKxHtmlManView::FetchLinkedText(const CString& url, int marker) {
    std::vector<CString> fields;
    // The last field names the output file, so an address without an "&" has no name to give and
    // is refused.
    if (SplitString(url, "&", fields) < 2) return false;
    // The callback captures the window handle and not this, because the view may be gone when the
    // fetch ends. It looks the view up again from the handle, and the cast also turns down a
    // window of another class that has the same handle by then.
    const HWND self = m_hWnd;
    return ::FetchLinkedText(url, marker, fields.back(), self, [self](const CString& file, bool fetched) {
        auto* view = dynamic_cast<CKxHtmlManView*>(CWnd::FromHandlePermanent(self));
        if (view && fetched) view->OpenUrl("file:\\" + file, kOpenLinkedTextFlags);
    });
}

void CKxHtmlManView::OnPaneCommand(UINT nID) {
    if (CKxIEView* pane = GetActivePane()) pane->SendMessage(WM_COMMAND, nID, 0);
}

// Commands of the range other than back and forward stay enabled even without a pane;
// OnPaneCommand then does nothing.
void CKxHtmlManView::OnUpdatePaneCommand(CCmdUI* pCmdUI) {
    CKxIEView* pane = GetActivePane();
    if (pCmdUI->m_nID == CKxIEView::kBackCommand) {
        pCmdUI->Enable(pane && pane->CanGoBack());
    } else if (pCmdUI->m_nID == CKxIEView::kForwardCommand) {
        pCmdUI->Enable(pane && pane->CanGoForward());
    } else {
        pCmdUI->Enable(TRUE);
    }
}

// The order is base layout, bar, pane, as the pane starts where the bar ends. With a content area
// from 20 to 400 and a bar 30 high, the pane starts at 50 and is 350 high.
void CKxHtmlManView::LayoutRegions(const RECT& rect, int code) {
    CViewCutPage::LayoutRegions(rect, code);
    CRect content;
    GetContentRect(&content);
    int top = content.top;
    if (::IsWindow(m_AddressBar.m_hWnd)) {
        m_AddressBar.MoveWindow(0, top, content.Width(), kAddressBarHeight);
        // The height is read back from the window, so the pane stays clear of the bar even if the
        // bar did not take the height asked for.
        CRect bar;
        m_AddressBar.GetWindowRect(&bar);
        top += bar.Height();
    }
    CKxIEView* pane = GetActivePane();
    if (!pane || !::IsWindow(pane->m_hWnd)) return;
    // The pane reaches 2 pixels past the content's width: 600 gives 602.
    const int width = content.Width() + 2;
    const int height = content.bottom - top;
    pane->SetWindowPos(nullptr, content.left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Windows sends no WM_SIZE when SetWindowPos leaves the size as it was, so the message is sent
    // by hand and the pane lays itself out on each call.
    pane->SendMessage(WM_SIZE, SIZE_MAXSHOW, MAKELPARAM(width, height));
}

CString CKxHtmlManView::GetTitleText() {
    CKxIEView* pane = GetActivePane();
    return pane ? pane->GetTitle() : CString();
}

// Escape is taken before the base class sees it, and TRUE keeps the key from being dispatched to
// the focused window.
BOOL CKxHtmlManView::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        OnEscape(1);
        return TRUE;
    }
    return CKxTabManagerView::PreTranslateMessage(pMsg);
}

// The background is filled only while no pane is active. DPtoLP turns the client rectangle's
// device units into the logical units that drawing through pDC uses.
void CKxHtmlManView::OnDraw(CDC* pDC) {
    if (GetActivePane()) return;
    CRect client;
    GetClientRect(&client);
    pDC->DPtoLP(&client);
    pDC->FillSolidRect(&client, GetChartBackColor());
}

// Loading must read the three strings in the order in which storing writes them: address, name,
// template.
void CKxHtmlManView::SerializeCurrentRegion(CArchive& ar) {
    CKxTabManagerView::SerializeCurrentRegion(ar);
    if (ar.IsStoring()) {
        CKxIEView* pane = GetActivePane();
        ar << (pane ? pane->GetLocationURL() : CString()) << m_strRelationName << m_strRelationUrl;
        return;
    }
    CString address;
    ar >> address >> m_strRelationName >> m_strRelationUrl;
    // Comes last, when the pair is already restored, for the reason given in SetRelation. An
    // address stored without a pane is empty, and OpenUrl then settles on the pane's own address
    // or the home page.
    OpenUrl(address);
}

// The container has the first say, and the tab menu opens only when it returns 0. Either way the
// click is reported as handled.
LRESULT CKxHtmlManView::OnTabRightButtonUp(WPARAM wParam, LPARAM lParam) {
    if (CKxTabManagerView::OnTabRightButtonUp(wParam, lParam)) return 1;
    TrackTabMenu();
    return 1;
}

void CKxHtmlManView::TrackTabMenu() {
    CKxIEView* pane = GetActivePane();
    plat::HtmlControl* browser = pane ? pane->GetBrowser() : nullptr;
    CMenu fonts;
    fonts.CreatePopupMenu();
    for (const MenuEntry& entry : kFontMenu) fonts.AppendMenu(MF_STRING, entry.command, entry.text);
    if (browser) {
        // The reverse of the step in RunTabCommand: zoom 2 gives 15 - 2 = 13, the middle entry.
        const UINT current = kTabSmallestFont - static_cast<UINT>(browser->Zoom());
        fonts.CheckMenuRadioItem(kTabLargestFont, kTabSmallestFont, current, MF_BYCOMMAND);
    }
    CMenu menu;
    menu.CreatePopupMenu();
    std::size_t count = std::size(kTabMenu);
    // The 15 rows become 13, so the menu then ends with the switch for activating new tabs and not
    // with a loose separator.
    if (!TestViewFlags(viewflag::kShowTabs)) count -= kTabMenuCloseEntries;
    for (std::size_t index = 0; index < count; ++index) {
        const MenuEntry& entry = kTabMenu[index];
        if (!entry.text) {
            menu.AppendMenu(MF_SEPARATOR);
        } else if (entry.command == 0) {
            // A sub-menu is destroyed together with the menu it hangs in, so fonts gives up its
            // handle here and does not destroy it a second time. fonts is empty afterwards, so the
            // table can hold just one such row.
            menu.AppendMenu(MF_POPUP, static_cast<UINT_PTR>(fonts.Detach().value), entry.text);
        } else {
            const bool checked = entry.command == kTabActivateNew && GetActiveNewWnd();
            menu.AppendMenu(MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), entry.command, entry.text);
        }
    }
    if (const UINT command = TrackMenuAtCursor(m_hWnd, menu)) RunTabCommand(command);
}

// Closing and the switch for new tabs come before the pane is looked up, because they work without
// one; the commands after that do nothing when no pane is active.
void CKxHtmlManView::RunTabCommand(UINT command) {
    if (command == kTabClose) {
        CloseCurrentPane();
        return;
    }
    if (command == kTabActivateNew) {
        SetActiveNewWnd(!GetActiveNewWnd());
        // Written after the switch and read back through the getter, so the profile holds the new
        // state.
        if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(kViewTabSection, kActiveNewKey, GetActiveNewWnd());
        return;
    }
    CKxIEView* pane = GetActivePane();
    if (!pane) return;
    if (command >= kTabLargestFont && command <= kTabSmallestFont) {
        if (plat::HtmlControl* browser = pane->GetBrowser()) browser->SetZoom(static_cast<int>(kTabSmallestFont - command));
        return;
    }
    switch (command) {
    case kTabBack: pane->GoBack(); break;
    case kTabForward: pane->GoForward(); break;
    case kTabStop: pane->Stop(); break;
    case kTabRefresh: pane->Refresh(); break;
    case kTabCopy: pane->SendMessage(WM_COMMAND, ID_EDIT_COPY, 0); break;
    case kTabPrint: pane->Print(); break;
    case kTabSaveAs: pane->SaveAs(); break;
    default: break;
    }
}

void CKxHtmlManView::OnContextMenu(CWnd*, CPoint point) { TrackPageMenu(point); }

void CKxHtmlManView::OnPageMenu() {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    TrackPageMenu(cursor);
}

// Shows one of three menus, or none in a prompt window. A page whose frame is not split and whose
// type is not the split type gets the tab menu or a short menu, depending on kViewFlagTabMenu.
// Split pages, split frames and a view without an active page frame get the full menu.
void CKxHtmlManView::TrackPageMenu(CPoint point) {
    if (IsInPromptWindow()) return;
    PageFrame* page = GetActiveChildFrame();
    const bool splitFrame = page && dynamic_cast<CChildFrameSplit*>(page->GetFrameWnd());
    if (page && !splitFrame && page->GetPageEntry().pageType != kPageTypeSplit) {
        if (TestViewFlags(kViewFlagTabMenu)) {
            TrackTabMenu();
            return;
        }
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kPageBackCommand, kPageBackText);
        AppendFavouriteItems(menu);
        const UINT command = TrackFramePopupMenu(m_hWnd, menu.GetSafeHmenu(), point.x, point.y, kTabMenuFlags);
        // The short menu runs the escape action itself; in the full menu the same command goes on
        // to the frame.
        if (command == kPageBackCommand) {
            OnEscape(1);
        } else if (IsFavouriteItem(command)) {
            SendMessage(WM_COMMAND, command, 0);
        }
        return;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kPageBackCommand, kPageBackText);
    // A split frame's pages have no strip to move or page to close.
    if (!splitFrame) {
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, kStripTopCommand, "标签顶部显示");
        menu.AppendMenu(MF_STRING, kCloseTabCommand, "关闭当前页面");
        // The contents menu goes to a fixed position among the items appended so far, so adding or
        // moving an item above changes its neighbours. Without such a menu the item is left out.
        if (CMenu* contents = BuildSplitMenu()) {
            menu.InsertMenu(kContentMenuPosition, MF_BYPOSITION | MF_POPUP,
                            static_cast<UINT_PTR>(contents->GetSafeHmenu().value), "插入内容");
        }
    }
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kRelationCommand, "设置关联字串...");
    AppendFavouriteItems(menu);
    const UINT command = TrackFramePopupMenu(m_hWnd, menu.GetSafeHmenu(), point.x, point.y, kTabMenuFlags);
    if (command == 0) return;
    if (command == kRelationCommand) {
        RunRelationDialog();
        return;
    }
    if (IsFavouriteItem(command)) {
        SendMessage(WM_COMMAND, command, 0);
        return;
    }
    CFrameWnd* frame = page ? page->GetFrameWnd() : nullptr;
    if (!frame) return;
    CViewCutPage* holder = GetFramePageView();
    // A frame passes commands on through its active view, so the view that holds this one is made
    // active first, or this view when there is no holder.
    frame->SetActiveView(holder ? holder : this);
    frame->SendMessage(WM_COMMAND, command, 0);
}

// Climbs from the direct parent to the top, so a prompt window counts however deep the view is
// nested in it.
bool CKxHtmlManView::IsInPromptWindow() {
    for (CWnd* window = GetParent(); window; window = window->GetParent()) {
        if (dynamic_cast<CDlgPrompt*>(window)) return true;
    }
    return false;
}

void CKxHtmlManView::OnFavoritesMenu() {
    BrowserFavorites favorites;
    CMenu tree;
    tree.CreatePopupMenu();
    favorites.BuildMenu(tree, GetBrowserFavoritesFolder());
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_POPUP, static_cast<UINT_PTR>(tree.Detach().value), kFavoritesTitle);
    // The object that built the menu also turns the chosen command back into an address, so
    // favorites has to live until here. An empty address means that there is nothing to load.
    const CString url = favorites.UrlOf(TrackMenuAtCursor(m_hWnd, menu));
    if (!url.IsEmpty()) Navigate(url);
}

void CKxHtmlManView::OnAddFavorite() {
    if (CKxIEView* pane = GetActivePane()) {
        BrowserFavorites::AddFavorite(GetBrowserFavoritesFolder(), pane->GetTitle(), pane->GetLocationURL());
    }
}

// The dialog works on a copy, so leaving it with anything but OK keeps the old pair. pair must
// outlive DoModal, since the dialog holds a pointer to it.
void CKxHtmlManView::RunRelationDialog() {
    RelationPair pair{m_strRelationName, m_strRelationUrl};
    CKxIERelationStrSetDlg dialog(this);
    dialog.m_pRelation = &pair;
    if (dialog.DoModal() != IDOK) return;
    m_strRelationName = pair.strName;
    m_strRelationUrl = pair.strUrl;
}

void CKxHtmlManView::OrganizeFavorites() {
    const CString folder = GetBrowserFavoritesFolder();
    // The dialog opens only on a folder that has a name and exists or could be made.
    if (folder.IsEmpty() || !CreateFolderPath(folder, TRUE)) return;
    CDlgOrganizeFavorites dialog(folder, this);
    dialog.DoModal();
}

void CKxHtmlManView::OpenControlPanel() {
    CDlgBrowserSettings dialog(this);
    if (dialog.DoModal() != IDOK) return;
    // Looked up after the dialog has closed, so the size goes to the pane that is active then; the
    // other open panes keep theirs.
    CKxIEView* pane = GetActivePane();
    if (plat::HtmlControl* browser = pane ? pane->GetBrowser() : nullptr) browser->SetZoom(dialog.GetSettings().textSize);
}

void CKxHtmlManView::OnFavoritesWindow() {
    if (g_pFavHisWindow && ::IsWindow(g_pFavHisWindow->m_hWnd)) {
        g_pFavHisWindow->ShowWindow(SW_SHOW);
        return;
    }
    auto* window = new CKxDialogFavHis(this, &g_pFavHisWindow);
    g_pFavHisWindow = window;
    // Set before Create, so that the folder is already known while the window is being made.
    window->m_strFolder = GetBrowserFavoritesFolder();
    if (!window->Create(CKxDialogFavHis::IDD, this)) {
        // After a failed Create the object still belongs to this method. The shared pointer is
        // cleared as well, so the next command starts afresh.
        g_pFavHisWindow = nullptr;
        delete window;
        return;
    }
    window->AnimateShowWindow(SW_SHOWNORMAL);
}
