/*
 * Shows several child windows in one pane, one at a time, behind a tab strip. A tab is named by
 * one index in both the window list and the strip, so a window is put in the list first and its
 * item is then added at the strip's end, and removal takes both out. Showing a tab hides the old
 * window, records the new one as active, tells the frame and then sends a size message that makes
 * the layout place it. Strip notifications, keys and menu commands lead to these same steps.
 * Closed windows leave the list at once but are destroyed by a posted message.
 */
#include "views/CKxTabManagerView.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/MarketType.h"
#include "comm/StockCode.h"
#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/DataTipHost.h"
#include "foundation/IniFile.h"
#include "foundation/RunLog.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/base/GbkText.h"
#include "platform/core/CArchive.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/html/CHtmlView.h"
#include "platform/sys/FileApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/MainFrameApi.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"
#include "shell/CSuperTitle.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "views/CZelCoolTab.h"
#include "views/ContentMenuApi.h"
#include "views/CoolTabItem.h"
#include "views/CoolTabNotify.h"
#include "views/CoolTabViewStrip.h"

IMPLEMENT_DYNCREATE(CKxTabManagerView, CViewCutPage)
REGISTER_CLASS_ROLE(CKxTabManagerView, ClassRole::kTabManagerView);

// The change message also comes from SelectByKey, so stepping with keys and clicking a tab share
// OnTabChange. RemoveTab posts kDestroyClosedTabs to this same window.
BEGIN_MESSAGE_MAP(CKxTabManagerView, CViewCutPage)
    JS_WM_ENTRY(WM_CREATE, CreateInt, int (ThisClass::*)(LPCREATESTRUCT), OnCreateManager)
    ON_REGISTERED_MESSAGE(g_msgChangeActiveTab, &CKxTabManagerView::OnTabChange)
    ON_REGISTERED_MESSAGE(g_msgRButtonUpActiveTab, &CKxTabManagerView::OnTabRightButtonUp)
    ON_MESSAGE(kDestroyClosedTabs, &CKxTabManagerView::OnDestroyClosedTabs)
END_MESSAGE_MAP()

namespace {

constexpr int kTabManagerLogLine = 755;
// The wParam of the WM_SIZE that SendLayoutSize sends to its own window.
constexpr int kSizeFromManager = 3;
constexpr std::size_t kMostAnalysisUnits = 20;
// The keys that step through the tabs.
constexpr UINT kNextTabKey = VK_ADD;
constexpr UINT kPreviousTabKey = VK_SUBTRACT;

// The partners of "StockToStock.ini", by code text, both ways; loaded on
// first use while empty. The partner is kept by code and looked up when
// asked, so a rebuilt market table leaves no stale record behind.
std::map<std::string, StockCode>& LinkedStocks() {
    static std::map<std::string, StockCode> stocks;
    return stocks;
}

CString LinkedStocksFile() { return GetAppPath(kPathSetting) + "StockToStock.ini"; }

bool HasLinkedStocksFile() { return GetFileAttributes(LinkedStocksFile()) != INVALID_FILE_ATTRIBUTES; }

// Key and value of an entry both have the form ParseMarketCode reads. A pair is dropped when
// either side is not found in the market table at that moment. MapLinkedStock calls this only
// while the map is empty, so a dropped pair is not tried again once another pair got in.
void LoadLinkedStocks() {
    const CString file = LinkedStocksFile();
    std::vector<CString> keys;
    IniReadSectionKeys("code", keys, file);
    for (const CString& key : keys) {
        CString value;
        IniReadString("code", key, value, file);
        const CStockInfo* first = CKxTabManagerView::ParseMarketCode(key);
        const CStockInfo* second = CKxTabManagerView::ParseMarketCode(value);
        if (!first || !second) continue;
        // Written in both directions, so the entry A=B answers B for A and A for B. A code named
        // in several pairs keeps the partner written last.
        LinkedStocks()[std::string(first->code.CodeView())] = second->code;
        LinkedStocks()[std::string(second->code.CodeView())] = first->code;
    }
}

// The byte offset of the title in the text at a character boundary of
// the GBK text, or npos.
std::size_t FindTitleInTab(std::string_view text, std::string_view title) {
    // An empty title would match at offset 0 of any text, and NumberEqualTitles would then cut and
    // renumber all the tabs.
    if (title.empty()) return std::string_view::npos;
    // Steps by whole characters, because the second byte of a GBK character can equal an ASCII
    // letter or the first byte of another character; a plain byte search could match in the middle
    // of one.
    for (std::size_t pos = 0; pos + title.size() <= text.size(); pos += plat::GbkCharLength(text, pos)) {
        if (text.compare(pos, title.size(), title) == 0) return pos;
    }
    return std::string_view::npos;
}

// The text's first bytes up to the length, without splitting a character.
std::string_view CutAtCharacter(std::string_view text, std::size_t length) {
    // Stops before the first character that would pass the length: with two-byte characters and
    // length 3 the first ends at 2, the second would end at 4, so 2 bytes are returned. A text
    // shorter than the length comes back whole.
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + plat::GbkCharLength(text, end);
        if (next > length) break;
        end = next;
    }
    return text.substr(0, end);
}

CString NumberedTitle(std::string_view title, int number) {
    CString text;
    // The view need not end in a zero byte, which %s requires, so it is copied into a string
    // first.
    text.Format("%s:%i", std::string(title).c_str(), number);
    return text;
}

// Pages of several units whose tabs a double click leaves alone: the
// multi-chart page, a page of unknown type and a split analysis page of
// 1 to 20 units.
bool IsMultiUnitPage(PageFrame& frame) {
    const int pageType = frame.GetPageEntry().pageType;
    if (pageType == kPageTypeMulti || pageType == kPageTypeQuote) return true;
    auto* page = dynamic_cast<CKxChildFrame*>(&frame);
    // A split page whose frame is not a CKxChildFrame, or whose unit count is 0 or above the
    // limit, does not count as multi-unit, so a double click may close a tab there.
    if (pageType != kPageTypeSplit || page == nullptr) return false;
    const std::size_t units = page->PageViews().size();
    return units >= 1 && units <= kMostAnalysisUnits;
}

}  // namespace

CKxTabManagerView::CKxTabManagerView() {
    // Read once per object from the application profile, 1 when nothing is stored. Without an
    // application object the member keeps its initial value.
    if (CWinApp* app = AfxGetApp()) m_bActiveNewWnd = static_cast<BOOL>(app->GetProfileInt("ZelViewTab", "ActiveNewWnd", 1));
}

CKxTabManagerView::~CKxTabManagerView() = default;

// The base must succeed first, as the strip is made as a child of this window; -1 makes the
// creation of the window fail.
int CKxTabManagerView::OnCreateManager(LPCREATESTRUCT lpCreateStruct) {
    if (CViewCutPage::OnCreateView(lpCreateStruct) == -1) return -1;
    // The result is dropped on purpose of the null checks elsewhere: without a strip the window
    // still exists, and the methods that need one return early.
    CreateTabStrip();
    return 0;
}

// Null while no strip is set, and also when the strip set is of another kind than the
// CoolTabViewStrip made below.
CZelCoolTab* CKxTabManagerView::GetTabStripWnd() {
    auto* strip = dynamic_cast<CoolTabViewStrip*>(GetTabStrip());
    return strip ? strip->Strip() : nullptr;
}

CZelCoolTab* CKxTabManagerView::CreateTabStrip() {
    // A second call hands back the existing strip, so calling this again does not replace it or
    // lose its tabs.
    if (CZelCoolTab* strip = GetTabStripWnd()) return strip;
    CZelCoolTab* strip = CreateCoolTab(this, kStripAtBottom);
    if (!strip) {
        WriteErrorLine(kLogModuleMain, "KxTabManagerView", kTabManagerLogLine, "出错了");
        return nullptr;
    }
    // A tab manager's strip is drawn on the dark background.
    strip->SetTabStyle(strip->GetTabStyle() | CZelCoolTab::kDark);
    SetTabStrip(std::make_unique<CoolTabViewStrip>(strip));
    return strip;
}

int CKxTabManagerView::FindTabWindow(const CWnd* window) const {
    for (std::size_t index = 0; index < m_listTabWindows.size(); ++index) {
        if (m_listTabWindows[index] == window) return static_cast<int>(index);
    }
    return -1;
}

CKxChildFrame* CKxTabManagerView::ParentFrame() { return dynamic_cast<CKxChildFrame*>(GetParentFrame()); }

// Switching tabs does not change this window's size, so no WM_SIZE would come by itself; this one
// runs the size handling with the content size. SendMessage returns only when that is done.
void CKxTabManagerView::SendLayoutSize() {
    CRect content;
    GetContentRect(&content);
    SendMessage(WM_SIZE, kSizeFromManager, MAKELPARAM(content.Width(), content.Height()));
}

// Only the active window is moved. Hidden ones keep their old rectangle until ShowTabView makes
// them active and sends the size message, so m_nActiveTab has to be set before that message. The
// window takes the content rectangle, not the one passed in.
void CKxTabManagerView::LayoutRegions(const RECT& rect, int code) {
    if (m_nActiveTab >= 0 && m_nActiveTab < static_cast<int>(m_listTabWindows.size())) {
        CWnd* shown = m_listTabWindows[static_cast<std::size_t>(m_nActiveTab)];
        CRect content;
        GetContentRect(&content);
        if (::IsWindow(shown->m_hWnd)) shown->MoveWindow(&content);
    }
    CViewCutPage::LayoutRegions(rect, code);
}

CView* CKxTabManagerView::CreateTabView(CRuntimeClass* viewClass) {
    if (!viewClass) return nullptr;
    // The smart pointer deletes the object again if the class turns out not to be a window class.
    std::unique_ptr<CObject> object(viewClass->CreateObject());
    auto* window = dynamic_cast<CWnd*>(object.get());
    if (!window) return nullptr;
    // A view deletes itself when its window goes, also when creation fails.
    object.release();
    // Created without WS_VISIBLE and off the screen, yet with a real size of 800 by 600, so the
    // initial update below does not work on an empty rectangle.
    if (!window->Create(nullptr, nullptr, WS_CHILD, CRect(-800, -600, 0, 0), this, 0, nullptr)) return nullptr;
    // SWP_FRAMECHANGED is needed for the new edge to take effect on a window that already exists.
    if (IsOfRole(window, ClassRole::kBrowserPane)) window->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    // Hidden and disabled until ShowTabView picks it, which undoes both.
    window->ShowWindow(SW_HIDE);
    window->EnableWindow(FALSE);
    m_pLastCreatedView = dynamic_cast<CView*>(window);
    // The view's own initial update: a panel view makes its panel manager
    // there, an information view its panes, a page view takes sizes from
    // then on; without it such a tab stays blank.
    if (m_pLastCreatedView) m_pLastCreatedView->OnInitialUpdate();
    // Goes to the end of the list, as InsertTab appends its item at the end of the strip; a caller
    // must follow up with InsertTab for the indexes to agree. During the initial update above the
    // window is not in the list yet.
    m_listTabWindows.push_back(window);
    return m_pLastCreatedView;
}

// A null result does not prove that no tab was made: a base view that is no page view gets its tab
// too, and once active it is found through GetActiveOtherView.
CViewCutPage* CKxTabManagerView::AddTab(CRuntimeClass* viewClass, LPCTSTR title, BOOL select, int tabId) {
    CView* view = CreateTabView(viewClass);
    auto* page = dynamic_cast<CViewCutPage*>(view);
    if (page) {
        InsertTab(title, page, tabId, select, kTabInsertFlags);
    } else if (auto* other = dynamic_cast<CKxBaseView*>(view)) {
        // A base view of its own kind (the main-menu page) is no page view
        // to hand back.
        InsertTab(title, other, tabId, select, kTabInsertFlags);
    }
    return page;
}

CView* CKxTabManagerView::GetActiveOtherView() {
    // Null both when no view is active and when the active one is a page view, which
    // GetActivePageView returns instead.
    return dynamic_cast<CViewCutPage*>(m_pActiveTabView) == nullptr ? m_pActiveTabView : nullptr;
}

CViewCutPage* CKxTabManagerView::CreateChildView(CRuntimeClass* viewClass, LPCTSTR title, BOOL select, int tabId) {
    return AddTab(viewClass, title, select, tabId);
}

bool CKxTabManagerView::StoresTabContent(void* tabData) {
    // The item data is the CWnd pointer given to InsertTab, kept as void*. It must be turned back
    // into CWnd* before the dynamic cast; a direct cast to another class could give a wrong
    // address.
    return dynamic_cast<CKxBaseView*>(static_cast<CWnd*>(tabData)) != nullptr;
}

// Page views write their own leaf, other base views go through StoreBaseViewLeaf. For any other
// window nothing is written, in line with StoresTabContent.
void CKxTabManagerView::StoreTabContent(CArchive& ar, void* tabData) {
    auto* view = dynamic_cast<CKxBaseView*>(static_cast<CWnd*>(tabData));
    if (auto* page = dynamic_cast<CViewCutPage*>(view)) {
        page->SerializeLeafView(ar);
    } else if (view != nullptr) {
        StoreBaseViewLeaf(ar, *view);
    }
}

// Unlike storing, which works on the view of the tab, loading runs on the manager itself.
bool CKxTabManagerView::LoadTabContent(CArchive& ar) {
    SerializeLeafView(ar);
    return true;
}

// Renumbers the tabs holding the title from 1 and returns the next number for the new one. Adding
// "News" beside a tab "News" turns the old text into "News:1" and returns "News:2"; if "News:1" is
// later closed, the next "News" makes the remaining "News:2" into "News:1" and is itself "News:2".
CString CKxTabManagerView::NumberEqualTitles(CZelCoolTab* strip, const CString& title) {
    const std::string_view wanted(title.GetString(), static_cast<std::size_t>(title.GetLength()));
    int numbered = 0;
    for (int index = 0; index < strip->GetItemCount(); ++index) {
        CoolTabItem* tab = strip->GetItemRecord(index);
        const std::string_view text(tab->text.GetString(), static_cast<std::size_t>(tab->text.GetLength()));
        if (FindTitleInTab(text, wanted) == std::string_view::npos) continue;
        // Cutting to the title's length takes the old number off before the new one is put on. The
        // view points into the text being replaced; this works because the new string is complete
        // before the assignment.
        tab->text = NumberedTitle(CutAtCharacter(text, wanted.size()), ++numbered);
    }
    // Without a match the title stays as it is, so a single tab carries no number.
    return numbered == 0 ? title : NumberedTitle(wanted, numbered + 1);
}

// The window must already be in the window list, because ActivateTab checks the index against that
// list. A null strip means the manager's own.
int CKxTabManagerView::InsertTab(LPCTSTR title, CWnd* window, int tabId, BOOL select, DWORD stripFlags,
                                 CZelCoolTab* strip) {
    if (!strip) strip = GetTabStripWnd();
    if (!strip) return 0;
    // Done before the insertion, so the new tab does not count itself.
    const CString text = NumberEqualTitles(strip, CString(title));
    strip->InsertItem(stripFlags, strip->GetItemCount(), text, tabId, window, 0);
    if (select) {
        const int last = strip->GetItemCount() - 1;
        ActivateTab(last);
        strip->SetCurSel(last);
    }
    // Needed for an unselected tab too, since the second tab is what makes the strip appear.
    UpdateTabStrip(kShowStrip);
    return 0;
}

// The order matters: the old window is hidden while m_nActiveTab still names it, and the index and
// view are set before the frame is told and the layout runs.
int CKxTabManagerView::ShowTabView(CWnd* window) {
    if (!window) return 0;
    if (m_nActiveTab >= 0 && m_nActiveTab < static_cast<int>(m_listTabWindows.size())) {
        CWnd* shown = m_listTabWindows[static_cast<std::size_t>(m_nActiveTab)];
        shown->EnableWindow(FALSE);
        shown->ShowWindow(SW_HIDE);
    }
    window->EnableWindow(TRUE);
    window->ShowWindow(SW_SHOW);
    CKxChildFrame* frame = ParentFrame();
    // Takes the old view away from the frame before the focus moves, so the frame does not hold a
    // hidden view meanwhile.
    if (frame) frame->SetActiveView(nullptr, FALSE);
    window->SetFocus();
    m_nActiveTab = FindTabWindow(window);
    // Null for a window that is no view; the frame then has no active view although the window is
    // shown.
    m_pActiveTabView = dynamic_cast<CView*>(window);
    if (frame) frame->SetActiveView(m_pActiveTabView, TRUE);
    // Comes last because LayoutRegions moves the window that m_nActiveTab names now.
    SendLayoutSize();
    return 1;
}

int CKxTabManagerView::ActivateTab(int index) {
    if (index < 0 || index >= static_cast<int>(m_listTabWindows.size())) return 0;
    CZelCoolTab* strip = GetTabStripWnd();
    // Keeps the strip in step when the activation did not start with a click on it.
    if (strip && strip->GetCurSel() != index) strip->SetCurSel(index);
    return ShowTabView(m_listTabWindows[static_cast<std::size_t>(index)]);
}

int CKxTabManagerView::RemoveTab(int index) {
    if (index < 0 || index >= static_cast<int>(m_listTabWindows.size())) return 0;
    CWnd* window = m_listTabWindows[static_cast<std::size_t>(index)];
    // The view deletes itself when its window is destroyed later, so neither this pointer nor the
    // frame may keep it.
    if (window == m_pActiveTabView) m_pActiveTabView = nullptr;
    if (CKxChildFrame* frame = ParentFrame()) frame->SetActiveView(nullptr, FALSE);
    if (CZelCoolTab* strip = GetTabStripWnd()) strip->DeleteItem(index);
    // The tab may close from inside its own view's message (a content
    // item chosen in its menu): the window goes once that message is done.
    if (::IsWindow(window->m_hWnd)) {
        window->ShowWindow(SW_HIDE);
        window->EnableWindow(FALSE);
        // Keeps the handle, not the object pointer: a handle can still be checked with IsWindow
        // after the object is gone.
        m_closedTabs.push_back(window->m_hWnd);
        PostMessage(kDestroyClosedTabs, 0, 0);
    }
    m_listTabWindows.erase(m_listTabWindows.begin() + index);
    return 1;
}

LRESULT CKxTabManagerView::OnDestroyClosedTabs(WPARAM, LPARAM) {
    // The list is emptied before the loop, so a tab closed while these windows go down lands in a
    // fresh list with its own message. When several tabs were closed before the first message
    // arrives, that one destroys them all and the later ones find nothing.
    for (HWND closed : std::exchange(m_closedTabs, {})) {
        if (::IsWindow(closed)) ::DestroyWindow(closed);
    }
    return 0;
}

int CKxTabManagerView::CloseCurrentTab() {
    CZelCoolTab* strip = GetTabStripWnd();
    if (!strip) return 0;
    // With one tab or none the window itself is told through kLastTabClosed, also when RemoveTab
    // had nothing to remove.
    if (strip->GetItemCount() < 2) {
        RemoveTab(0);
        SendMessage(kLastTabClosed, 0, 0);
        UpdateTabStrip(kShowStrip);
        return 0;
    }
    const int current = strip->GetCurSel();
    if (current == -1 || !RemoveTab(current)) return 1;
    // Counts in the strip after the removal: closing tab 2 shows tab 1, and closing tab 0 shows
    // the former tab 1, which is now 0.
    const int next = current > 0 ? current - 1 : 0;
    CoolTabItem* tab = strip->GetItemRecord(next);
    if (!tab) {
        strip->SetCurSel(-1);
        return 0;
    }
    strip->SetCurSel(next);
    if (!dynamic_cast<CView*>(static_cast<CWnd*>(tab->data))) return 0;
    ActivateTab(next);
    UpdateTabStrip(kShowStrip);
    return 1;
}

// With no flag set this only lays the window out again.
int CKxTabManagerView::UpdateTabStrip(int flags) {
    CZelCoolTab* strip = GetTabStripWnd();
    if (!strip) return 0;
    // Toggles the edge: the view flag and the strip's style bits change together, as the flag is
    // what tells the next call and the menu's check mark where the strip is.
    if (flags & kMoveStrip) {
        DWORD edge = kStripAtTop;
        if (TestViewFlags(viewflag::kTabsTop)) {
            ClearViewFlags(viewflag::kTabsTop, FALSE);
            edge = kStripAtBottom;
        } else {
            SetViewFlags(viewflag::kTabsTop, FALSE);
        }
        strip->SetTabStyle((strip->GetTabStyle() & ~kStripEdgeMask) | edge);
        strip->Invalidate();
    }
    if (flags & kShowStrip) {
        // One tab needs no choice, so the strip is shown and enabled only from two tabs on.
        const bool shown = strip->GetItemCount() >= 2;
        if (shown) {
            SetViewFlags(viewflag::kShowTabs, FALSE);
        } else {
            ClearViewFlags(viewflag::kShowTabs, FALSE);
        }
        if (strip->IsWindowEnabled() != static_cast<BOOL>(shown)) strip->EnableWindow(shown);
        if (strip->IsWindowVisible() != static_cast<BOOL>(shown)) strip->ShowWindow(shown ? SW_SHOW : SW_HIDE);
        strip->Invalidate();
    }
    // Sent after the flags have changed, so the layout works with the new state.
    SendLayoutSize();
    return 1;
}

int CKxTabManagerView::ShowBrowserTitleTip(const CoolTabItem& tab, const CString& caption) {
    auto* browser = dynamic_cast<CHtmlView*>(static_cast<CWnd*>(tab.data));
    if (!browser) return 0;
    const CString title = browser->GetBrowser() ? browser->GetBrowser()->Title() : CString();
    // The tip belongs at the tab's lower left corner; the tab's rectangle is in strip coordinates
    // and is turned into screen coordinates next.
    CPoint point(tab.rect.left, tab.rect.bottom);
    if (CZelCoolTab* strip = GetTabStripWnd()) strip->ClientToScreen(&point);
    ShowDialogTip(point, caption, title, 0);
    return 1;
}

LRESULT CKxTabManagerView::OnTabChange(WPARAM wParam, LPARAM lParam) {
    const auto* notify = reinterpret_cast<const CoolTabNotify*>(lParam);
    // The code decides how wParam is read: for hovering and the two presses it is a pointer to the
    // item, otherwise a tab index. A missing notification counts as code 0 and so as an index.
    const int code = notify ? notify->code : 0;
    if (code == CoolTabNotify::kHover) {
        const auto* tab = reinterpret_cast<const CoolTabItem*>(wParam);
        return tab && tab->text.Find(kCutTitleMark) >= 0 ? ShowBrowserTitleTip(*tab, "提示") : 0;
    }
    CZelCoolTab* strip = GetTabStripWnd();
    if (!strip) return 0;
    if (code == CoolTabNotify::kItemPress || code == CoolTabNotify::kItemRightPress) {
        const auto* item = reinterpret_cast<const CoolTabItem*>(wParam);
        if (!item) return 0;
        switch (item->flags & kItemKindMask) {
            case kCloseButtonItem:
                CloseCurrentTab();
                return 1;
            case kListButtonItem: {
                // The menu answers one-based with 0 for no choice, so an answer of 3 means tab 2.
                const int chosen = strip->TrackItemMenu(nullptr, -1, -1);
                if (chosen == 0) return 0;
                const CoolTabItem* tab = strip->GetItemRecord(chosen - 1);
                if (!tab || !dynamic_cast<CView*>(static_cast<CWnd*>(tab->data))) return 0;
                ActivateTab(chosen - 1);
                return 1;
            }
            default:
                // Pressing an ordinary tab does nothing here; the switch comes with a notification
                // that carries the index.
                return 0;
        }
    }
    const int index = static_cast<int>(wParam);
    if (index == -1) return 0;
    const CoolTabItem* tab = strip->GetItemRecord(index);
    if (!tab) return 0;
    return OnTabActivated(*tab, index, code);
}

int CKxTabManagerView::OnTabActivated(const CoolTabItem& tab, int index, int code) {
    if (!dynamic_cast<CView*>(static_cast<CWnd*>(tab.data))) return 0;
    if (code == CoolTabNotify::kDoubleClick) {
        // The only tab is not closed by a double click.
        if (static_cast<int>(m_listTabWindows.size()) < 2) return 0;
        PageFrame* frame = GetActiveChildFrame();
        if (frame && IsMultiUnitPage(*frame)) return 0;
        // Closes the strip's selected tab, and the record behind the reference may go with it, so
        // the code below must not read the tab any more.
        CloseCurrentTab();
    } else {
        ActivateTab(index);
    }
    // Asked again because closing or activating has changed the active view; a view that is no
    // page gets neither title template nor data request.
    if (CViewCutPage* active = GetActivePageView()) ShowActivePage(*active);
    return 1;
}

void CKxTabManagerView::ShowActivePage(CViewCutPage& active) {
    if (auto* bar = dynamic_cast<CSuperTitle*>(GetTitleBar())) bar->ShowTemplate(active.GetTitleBarId());
    CStockInfo* stock = active.GetCurrentStockInfo();
    if (stock == nullptr) return;
    // An index, or a page with mode flags set, is requested without showing; other stocks use the
    // linked-and-own request.
    const bool quiet = active.TestModeFlags() || IsIndexCodeType(stock->code.marketType);
    active.RequestPageData(quiet ? kRequestWithoutShowing : kRequestLinkedAndOwn, stock, &kSendRequests);
}

UINT CKxTabManagerView::TrackTabMenu() {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kBackCommand, "返回");
    menu.AppendMenu(MF_STRING | (TestViewFlags(viewflag::kTabsTop) ? MF_CHECKED : MF_UNCHECKED), kStripTopCommand,
                    "标签顶部显示");
    menu.AppendMenu(MF_STRING, kCloseTabCommand, "关闭当前页面");
    if (CMenu* contents = BuildSplitMenu()) {
        menu.InsertMenu(kContentMenuPosition, MF_BYPOSITION | MF_POPUP, static_cast<UINT_PTR>(contents->GetSafeHmenu().value),
                        "插入内容");
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The result is the chosen command, and the caller takes 0 as no choice.
    return TrackFramePopupMenu(m_hWnd, menu.GetSafeHmenu(), cursor.x, cursor.y, kTabMenuFlags);
}

LRESULT CKxTabManagerView::OnTabRightButtonUp(WPARAM wParam, LPARAM lParam) {
    const auto* notify = reinterpret_cast<const CoolTabNotify*>(lParam);
    if (!notify) return 0;
    // A notification whose code differs from wParam is handled as a tab change, which covers the
    // right press on an item.
    if (notify->code != static_cast<int>(wParam)) OnTabChange(wParam, lParam);
    // The menu opens only when both values say that no tab was hit.
    if (notify->code != CoolTabNotify::kNoTab || static_cast<int>(wParam) != CoolTabNotify::kNoTab) return 0;
    PageFrame* frame = GetActiveChildFrame();
    if (frame && frame->GetPageEntry().pageType != kPageTypeSplit) return 0;
    const UINT command = TrackTabMenu();
    // The strip's position is this manager's own state and is handled here; the other commands go
    // to the active frame.
    if (command == kStripTopCommand) {
        UpdateTabStrip(kMoveStrip);
        if (CViewCutPage* page = GetActivePageView()) page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
    } else if (command != 0) {
        if (auto* window = dynamic_cast<CWnd*>(frame)) window->SendMessage(WM_COMMAND, command, 0);
    }
    return 1;
}

void CKxTabManagerView::SelectByKey(UINT nChar) {
    CZelCoolTab* strip = GetTabStripWnd();
    if (!strip) return;
    const int count = strip->GetItemCount();
    int selected = strip->GetCurSel();
    if (nChar == kNextTabKey || nChar == kPreviousTabKey) {
        selected += nChar == kNextTabKey ? 1 : -1;
        // Wraps at both ends: with three tabs, stepping on from 2 gives 3 and becomes 0, stepping
        // back from 0 gives -1 and becomes 2.
        if (selected < 0 || selected >= count) selected = nChar == kNextTabKey ? 0 : count - 1;
        strip->SetCurSel(selected);
    }
    strip->Invalidate();
    CoolTabNotify notify;
    notify.code = CoolTabNotify::kClick;
    notify.strip = strip;
    // Sent for other keys too, which activates the selected tab again. The notification lives on
    // the stack, which is enough because SendMessage returns after the handler is done.
    SendMessage(g_msgChangeActiveTab, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&notify));
}

void CKxTabManagerView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The two stepping keys are kept from the base handler.
    if (nChar != kNextTabKey && nChar != kPreviousTabKey) CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
    SelectByKey(nChar);
}

int CKxTabManagerView::OnViewKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    auto* view = dynamic_cast<CKxBaseView*>(m_pActiveTabView);
    return view ? view->OnViewKeyDown(nChar, nRepCnt, nFlags) : 0;
}

CViewCutPage* CKxTabManagerView::GetActivePageView() { return dynamic_cast<CViewCutPage*>(m_pActiveTabView); }

// The background pages get the change first and the active page last; the result is the active
// page's alone, 0 without one. The added bit marks the change as relayed to the pages.
int CKxTabManagerView::ChangePageStock(CStockInfo* stock, int kind, WPARAM first, LPARAM second) {
    CViewCutPage* active = GetActivePageView();
    const int relayed = kind | kRelayedChange;
    for (CWnd* window : m_listTabWindows) {
        auto* page = dynamic_cast<CViewCutPage*>(window);
        if (!page || page == active) continue;
        // An index goes only to the active page, and the background pages keep their stock. A null
        // stock is passed on to them.
        if (stock && IsIndexCodeType(stock->code.marketType)) continue;
        page->ChangePageStock(stock, relayed, first, second);
    }
    // Only the active page gets the linked partner; the others were given the stock itself. With
    // linkage on, a stock without a partner arrives here as null.
    return active ? active->ChangePageStock(MapLinkedStock(stock), relayed, first, second) : 0;
}

// The stock comes back unchanged while linkage is off or while there is neither a loaded pair nor
// a file. Once the lookup runs, null means that the code has no partner or that the partner is not
// in the market table now.
CStockInfo* CKxTabManagerView::MapLinkedStock(CStockInfo* stock) {
    if (!TestViewFlags(kViewFlagCodeLink)) return stock;
    if (!stock) return nullptr;
    if (LinkedStocks().empty()) {
        if (!HasLinkedStocksFile()) return stock;
        LoadLinkedStocks();
    }
    const auto found = LinkedStocks().find(std::string(stock->code.CodeView()));
    return found == LinkedStocks().end() ? nullptr : FindStockByCode(&found->second, FALSE);
}

// Reads a hexadecimal market, a point and a code, and ignores what follows a second point:
// "1F.abc.x" gives market 31 and code "ABC". Without a point the result is null, as it is for a
// code the table does not hold.
CStockInfo* CKxTabManagerView::ParseMarketCode(LPCTSTR text) {
    const std::string_view whole(text ? text : "");
    const std::size_t point = whole.find('.');
    if (point == std::string_view::npos) return nullptr;
    StockCode code;
    code.marketType = static_cast<WORD>(std::strtoul(std::string(whole.substr(0, point)).c_str(), nullptr, 16));
    // Without a second point the search gives npos, the count becomes very large and substr stops
    // at the end of the text.
    CString digits(whole.substr(point + 1, whole.find('.', point + 1) - point - 1));
    digits.MakeUpper();
    code.SetCode(std::string_view(digits.GetString(), static_cast<std::size_t>(digits.GetLength())));
    return FindStockByCode(&code, FALSE);
}

// The text is taken as given, without the numbering InsertTab does. The result is 0 when the
// window has no tab here.
int CKxTabManagerView::RenameTabOfWindow(LPCTSTR text, CWnd* window) {
    CZelCoolTab* strip = GetTabStripWnd();
    const int index = strip ? strip->FindItemByData(window) : -1;
    if (index == -1) return 0;
    strip->GetItemRecord(index)->text = text;
    strip->Invalidate();
    return 1;
}

int CKxTabManagerView::ActivateTabOfWindow(CWnd* window) {
    CZelCoolTab* strip = GetTabStripWnd();
    const int index = strip ? strip->FindItemByData(window) : -1;
    if (index == -1) return 0;
    strip->SetCurSel(index);
    // The strip's index is used for the window list as well, which relies on both having the same
    // order.
    return ActivateTab(index);
}

int CKxTabManagerView::AdoptWindow(CWnd* window, LPCTSTR title) {
    if (!window) return 0;
    // The window must be a child of this manager before InsertTab shows it and lays it out in this
    // manager's coordinates.
    window->SetParent(this);
    m_pLastCreatedView = dynamic_cast<CView*>(window);
    m_listTabWindows.push_back(window);
    InsertTab(title, window, -1, TRUE, kTabInsertFlags);
    return 1;
}

int CKxTabManagerView::MoveTabsTo(CKxTabManagerView* other) {
    CZelCoolTab* strip = GetTabStripWnd();
    if (!strip || !other) return 0;
    // Reset before the windows leave, so a layout of this manager no longer moves a window that
    // belongs to the other one.
    m_nActiveTab = -1;
    m_pLastCreatedView = m_pActiveTabView = nullptr;
    const int selected = strip->GetCurSel();
    if (CKxChildFrame* frame = ParentFrame()) frame->SetActiveView(nullptr, FALSE);
    for (int index = 0; index < strip->GetItemCount(); ++index) {
        const CoolTabItem* tab = strip->GetItemRecord(index);
        // Each adoption selects its tab, so the last one is shown after the loop.
        other->AdoptWindow(static_cast<CWnd*>(tab->data), tab->text);
    }
    // Only the bookkeeping is emptied; the windows live on as children of the other manager.
    m_listTabWindows.clear();
    strip->DeleteAllItems();
    UpdateTabStrip(kShowStrip);
    // Brings back the earlier choice, read before the items were deleted. The index names the same
    // tab when the other manager was empty before.
    if (selected != -1) other->ActivateTab(selected);
    return 1;
}

void CKxTabManagerView::SetPageStockCode(const CStockInfo* stock) {
    if (stock) GetPageInfo()->stockCode = stock->code;
}

void CKxTabManagerView::SerializeCurrentRegion(CArchive& ar) {
    CViewCutPage::SerializeCurrentRegion(ar);
    CZelCoolTab* strip = GetTabStripWnd();
    if (ar.IsStoring()) {
        // The record is the base part, the flags, one byte telling whether strip data follows,
        // then the strip. Loading must read in exactly this order.
        ar << GetViewFlags();
        ar << static_cast<BYTE>(strip ? 1 : 0);
        if (strip) strip->Serialize(ar);
        return;
    }
    DWORD flags = 0;
    BYTE hasStrip = 0;
    ar >> flags >> hasStrip;
    // All bits are cleared first, because SetViewFlags only adds: a flag set now but absent from
    // the record would otherwise survive.
    ClearViewFlags(~DWORD(0), FALSE);
    SetViewFlags(flags, FALSE);
    if (hasStrip && strip) strip->Serialize(ar);
}
