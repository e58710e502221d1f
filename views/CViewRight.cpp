/*
 * Runs a side pane whose tab strip chooses between panels drawn by its main region and panels that
 * are child windows. The strip stores a panel id with each tab; clicks, menu commands, opened
 * pages and loaded archives turn such an id into a region mode through ShowPanel, after making the
 * window where one is needed. Windows are made on demand and owned by m_panels until ClearPanels.
 * The region asks back through OnObjectRequest to place, hide or query them. Where the pane has no
 * page or frame of its own, it uses those of the linked source view.
 */
#include "views/CViewRight.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "chart/core/ChartModeParams.h"
#include "chart/core/RightPanelRegion.h"
#include "chart/kline/CostDistributionApi.h"
#include "comm/CStockInfo.h"
#include "comm/MarketType.h"
#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/IniFile.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "frame/KeyboardSpiritText.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/TabConstants.h"
#include "platform/controls/TabStructs.h"
#include "platform/core/CArchive.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CDlgToolBarRight.h"
#include "shell/HostedWindowApi.h"
#include "shell/PageKindApi.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabNotify.h"
#include "views/CoolTabViewStrip.h"
#include "views/PanelRequestArgs.h"
#include "views/RightPanelStrip.h"
#include "views/RightPanelWindow.h"

IMPLEMENT_DYNCREATE(CViewRight, CViewCutPage)
REGISTER_CLASS_ROLE(CViewRight, ClassRole::kRightView);
REGISTER_PAGE_KIND(CViewRight, .frameType = kPageTypeQuote, .menuBar = 26018, .popupMenu = 26031, .namedInPageFiles = true);

BEGIN_MESSAGE_MAP(CViewRight, CViewCutPage)
    JS_WM_ENTRY(WM_CREATE, CreateInt, int (ThisClass::*)(LPCREATESTRUCT), OnCreatePane)
    ON_WM_DESTROY()
    ON_WM_MOUSEWHEEL()
    ON_REGISTERED_MESSAGE(g_msgChangeActiveTab, &CViewRight::OnTabChange)
    ON_COMMAND_RANGE(CViewRight::kDefaultPanel, CViewRight::kLastPanelCommand, &CViewRight::OnPanelCommand)
END_MESSAGE_MAP()

namespace {

constexpr char kRightOptionSection[] = "选项";
constexpr char kWebPageOnlyOption[] = "右边小图只显示ie页面";
constexpr UINT kRightNoStripId = static_cast<UINT>(-1);
constexpr int kPanelWheelNotch = 120;

// Both ends belong to the range. These ids get a child window made when selected; for other ids a
// selection only sets the region's mode and looks up a window already kept.
bool IsWindowPanel(int id) { return id >= CViewRight::kFirstWindowPanel && id <= CViewRight::kLastWindowPanel; }

bool IsPanelId(int id) { return id >= CViewRight::kDefaultPanel && id <= CViewRight::kLastPanel; }

std::string PanelKey(int id) {
    CString text;
    text.Format("%i", id);
    return std::string(text.GetString(), static_cast<std::size_t>(text.GetLength()));
}

// The window may already be gone with its parent, so the handle is tested before DestroyWindow.
// Taking the pointer by reference empties the owner's slot as well.
void DestroyPanelWindow(std::unique_ptr<CWnd>& window) {
    if (window && ::IsWindow(window->m_hWnd)) window->DestroyWindow();
    window.reset();
}

bool IsLive(CWnd* window) { return window != nullptr && ::IsWindow(window->m_hWnd); }

void SendKey(CWnd* window, UINT key, LPARAM lParam) { window->SendMessage(WM_KEYDOWN, key, lParam); }

}  // namespace

CViewRight::CViewRight() { SetPageKind(viewkind::kRightPanel); }

// OnDestroy has normally emptied the map already; this covers a view whose window was never
// created or destroyed, and does nothing on an empty map.
CViewRight::~CViewRight() { ClearPanels(); }

int CViewRight::OnCreatePane(LPCREATESTRUCT lpCreateStruct) {
    if (CViewCutPage::OnCreateView(lpCreateStruct) == -1) return -1;
    ShowBottomTabs(viewflag::kShowTabs);
    return 0;
}

void CViewRight::OnDestroy() {
    // The panels are child windows, and a parent gets WM_DESTROY before its children do, so they
    // are destroyed here in order while the pane's own window still exists.
    ClearPanels();
    CViewCutPage::OnDestroy();
}

void CViewRight::OnInitialUpdate() {
    CViewCutPage::OnInitialUpdate();
    // The region must exist before the option is read, because the web page mode is set on the
    // manager this call makes.
    OpenRegion(RegionKind::kRightPanel, 0, nullptr);
    if (IniReadInt(kRightOptionSection, kWebPageOnlyOption, 0, GetOptionsFilePath()) == 0) return;
    if (RightPanelRegion* manager = Manager()) {
        manager->SetPanelMode(kWebPagePanel);
        SetViewFlags(viewflag::kWebPageOnly, TRUE);
    }
}

int CViewRight::GetPageKind(const PageInfo* page) {
    CKxView* source = page == nullptr ? GetSourceViewObject() : nullptr;
    // The page kind asked for without a record is that of the linked chart. Testing for this view
    // itself keeps the call from recursing without end.
    if (source != nullptr && source != this) return source->GetPageKind();
    return CViewCutPage::GetPageKind(page);
}

// Null both before the region is made and when the main manager is of another class, so callers
// test the result.
RightPanelRegion* CViewRight::Manager() { return dynamic_cast<RightPanelRegion*>(GetRMainManager()); }

CZelCoolTab* CViewRight::Strip() {
    auto* strip = dynamic_cast<CoolTabViewStrip*>(GetTabStrip());
    return strip ? strip->Strip() : nullptr;
}

CZelCoolTab* CViewRight::ShowBottomTabs(DWORD mode, CZelCoolTab* strip) {
    // A strip passed in is used as it is, else the one kept from an earlier call; a new one is
    // made only when both are missing.
    if (strip == nullptr && (strip = Strip()) == nullptr) {
        // Until the right-hand panels are linked in, the pane has no strip.
        CWnd* made = NewWindowOfClass(ClassRole::kRightTabStrip);
        strip = dynamic_cast<CZelCoolTab*>(made);
        if (strip == nullptr) {
            delete made;
            return nullptr;
        }
        strip->SetOwned();
        // Until SetTabStrip below takes the wrapper, the strip belongs to this function, so a
        // failed Create has to delete it here.
        if (!strip->Create(this, kStripStyle, kRightNoStripId)) {
            delete strip;
            return nullptr;
        }
        SetTabStrip(std::make_unique<CoolTabViewStrip>(strip));
    }
    return CViewCutPage::ShowBottomTabs(mode, strip);
}

int CViewRight::ShowStock(CStockInfo* stock, DWORD flags) {
    (void)flags;
    // Indexes are turned away, so the region keeps its former stock and the strip can be reset
    // with FALSE for isIndex.
    if (HasOwnTableWindow() || stock == nullptr || IsIndexCodeType(stock->code.marketType)) return 0;
    if (CKxDrawObj* manager = GetRMainManager()) manager->SetStock(stock);
    ResetStripTabs(FALSE, stock->code.marketType);
    return 0;
}

void CViewRight::ResetStripTabs(BOOL isIndex, WORD marketType) {
    if (auto* strip = dynamic_cast<RightPanelStrip*>(Strip())) {
        strip->ResetTabs(isIndex, GetPageKind(), marketType);
        // The new set of tabs can change the room the strip takes, so the regions are laid out
        // again; OnPageStock resets the tabs without this step.
        LayoutRegions(CRect(), -1);
    }
}

PageInfo* CViewRight::GetPageInfo() {
    RightPanelRegion* manager = Manager();
    if (CStockInfo* stock = manager ? manager->GetBottomStock() : nullptr) {
        PageInfo* record = CKxView::GetPageInfo();
        // Writes the region's bottom stock into the view's own record and returns that record, so
        // asking for the page info also updates it. The linked view's record is used only when
        // there is no such stock.
        record->stockCode = stock->code;
        return record;
    }
    if (CKxView* linked = GetSourceViewObject()) return linked->GetPageInfo();
    return CViewCutPage::GetPageInfo();
}

// Keys.

int CViewRight::OnViewKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Plus and minus go to the parent first and then still step the tabs below, so both windows
    // act on the same key.
    if (nChar == VK_ADD || nChar == VK_SUBTRACT) {
        if (CWnd* parent = GetParent()) SendKey(parent, nChar, 0);
    }
    if (nChar >= VK_F1 && nChar <= VK_F24) return CViewCutPage::OnViewKeyDown(nChar, nRepCnt, nFlags);
    if (Strip() != nullptr) {
        if (nChar == VK_UP || nChar == VK_DOWN) {
            // A live panel window of the selected tab takes the arrows and its answer is returned;
            // a tab drawn by the region has no window, and the region gets the key.
            if (CWnd* panel = CurrentTabPanel()) {
                return static_cast<int>(panel->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags)));
            }
            CKxDrawObj* manager = GetRMainManager();
            return manager ? manager->OnKeyDown(nChar, nRepCnt, nFlags) : 0;
        }
        if (nChar == VK_ADD || nChar == VK_SUBTRACT) return StepTab(nChar == VK_ADD);
    }
    // From here on the main region is known to exist, which KeyStock relies on when it asks for
    // the shown stock without a test.
    if (!TestViewFlags(viewflag::kNested) || GetRMainManager() == nullptr || GetParentChildFrame() == nullptr) return 0;
    // One or two typed characters go to the base handler; any other length reaches KeyStock, which
    // looks the text up as a stock.
    if (nChar == VK_RETURN && (GetKeyboardSpiritText().GetLength() == 1 || GetKeyboardSpiritText().GetLength() == 2)) {
        return CViewCutPage::OnViewKeyDown(nChar, nRepCnt, nFlags);
    }
    if (nChar == VK_ESCAPE) return OnEscape(1);
    CStockInfo* stock = KeyStock(nChar);
    if (stock == nullptr || IsIndexCodeType(stock->code.marketType)) return 0;
    GetRMainManager()->SetStock(stock);
    // The pane has taken the stock itself by now; the linked windows are told afterwards so that
    // they follow.
    NotifyLinkedWindows(stock);
    return 1;
}

int CViewRight::OnSpiritStock(int kind, const CStockInfo* stock) { return EnterSpiritStock(kind, stock); }

CStockInfo* CViewRight::KeyStock(UINT nChar) {
    switch (nChar) {
    case VK_RETURN: return SpiritStock(GetKeyboardSpiritText());
    case VK_PRIOR:
    case VK_NEXT: {
        // Works on a copy, so stepping from the stock the region shows leaves the view's own
        // record unchanged. The qualified call avoids the override above, which may answer with
        // the linked view's record.
        PageInfo record = *CKxView::GetPageInfo();
        if (CStockInfo* shown = GetRMainManager()->GetStockInfo()) record.stockCode = shown->code;
        return NextStock(&record, nChar == VK_NEXT);
    }
    default: return nullptr;
    }
}

int CViewRight::StepTab(bool next) {
    CZelCoolTab* strip = Strip();
    const int count = strip->GetItemCount();
    if (count <= 0) return 1;
    // Wraps at both ends: with 5 tabs, next from 4 gives 5 and becomes 0, and previous from 0
    // gives -1 and becomes 4.
    int index = strip->GetCurSel() + (next ? 1 : -1);
    if (index >= count) index = 0;
    if (index < 0) index = count - 1;
    strip->SetCurSel(index);
    CoolTabNotify notify;
    notify.code = CoolTabNotify::kClick;
    notify.strip = strip;
    // Reports the step as a click, so it runs through OnTabChange and shows the panel as the mouse
    // would. The notice may live on the stack because SendMessage returns only after it is
    // handled.
    SendMessage(g_msgChangeActiveTab, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&notify));
    return 1;
}

int CViewRight::TabPanelId(int index) {
    CZelCoolTab* strip = Strip();
    TCITEM item{};
    item.mask = TCIF_PARAM;
    // Without a strip, or for an index the strip doesn't know, the answer is 0 and not a panel id.
    if (strip == nullptr || !strip->GetItem(index, &item)) return 0;
    return static_cast<int>(item.lParam);
}

CWnd* CViewRight::CurrentTabPanel() {
    CZelCoolTab* strip = Strip();
    if (strip == nullptr) return nullptr;
    CWnd* panel = FindPanel(TabPanelId(strip->GetCurSel()));
    return IsLive(panel) ? panel : nullptr;
}

BOOL CViewRight::OnMouseWheel(UINT nFlags, short zDelta, CPoint point) {
    // The wheel point comes in screen coordinates. The panel test and the region need it in client
    // coordinates, while the fallback at the end passes on the original.
    CPoint client = point;
    ScreenToClient(&client);
    if (CWnd* panel = CurrentTabPanel()) {
        CRect area;
        panel->GetWindowRect(&area);
        ScreenToClient(&area);
        if (area.PtInRect(client)) {
            const UINT key = zDelta > 0 ? VK_UP : VK_DOWN;
            // One arrow key for each full notch: a delta of -240 sends two downs. A delta of 60
            // gives 0 and sends none, yet the wheel still counts as handled over the panel.
            for (int notch = std::abs(zDelta) / kPanelWheelNotch; notch > 0; --notch) SendKey(panel, key, 0);
            return TRUE;
        }
    } else if (CKxDrawObj* manager = GetRMainManager();
               manager != nullptr && manager->OnMouseWheel(nFlags, zDelta, client.x, client.y)) {
        return TRUE;
    }
    // Also reached when a panel window is live but the pointer is outside it; the region isn't
    // asked in that case.
    return HandleMouseWheel(nFlags | kRepostedWheel, zDelta, point);
}

// Panels.

CWnd* CViewRight::FindPanel(int panelId) {
    const auto found = m_panels.find(PanelKey(panelId));
    return found != m_panels.end() ? found->second.get() : nullptr;
}

CWnd* CViewRight::MakePanel(int panelId) {
    if (CWnd* kept = FindPanel(panelId)) return kept;
    auto* maker = dynamic_cast<RightPanelStrip*>(Strip());
    CWnd* made = maker ? maker->CreatePanel(this, panelId, -1) : nullptr;
    // A strip that registered the window itself has it kept already.
    if (made == nullptr || FindPanel(panelId) == made) return made;
    AddPanel(panelId, made);
    return made;
}

int CViewRight::AddPanel(int panelId, CWnd* window) {
    // Takes ownership at once, whatever the outcome: when the id already has a window, the new one
    // is destroyed, the old one stays and the answer is 0. The caller must not use its pointer
    // after a 0.
    std::unique_ptr<CWnd> held(window);
    auto& slot = m_panels[PanelKey(panelId)];
    if (slot != nullptr) {
        DestroyPanelWindow(held);
        return 0;
    }
    slot = std::move(held);
    return 1;
}

void CViewRight::ClearPanels() {
    for (auto& [id, window] : m_panels) DestroyPanelWindow(window);
    m_panels.clear();
}

void CViewRight::ShowPanel(int panelId) {
    if (RightPanelRegion* manager = Manager()) manager->SetPanelMode(panelId);
    // Remembered apart from the region's mode, because this is the value SerializeCurrentRegion
    // stores.
    m_nPanelId = panelId;
    Invalidate();
}

void CViewRight::SelectPanel(int panelId) {
    m_nPanelId = panelId;
    CZelCoolTab* strip = Strip();
    if (strip != nullptr) {
        // Tabs are found by the panel id they carry, not by position, since the set of tabs
        // varies. When no tab carries the id, the selection stays and the panel is shown all the
        // same.
        const int index = strip->FindItemByData(reinterpret_cast<void*>(static_cast<std::intptr_t>(panelId)));
        if (index >= 0) strip->SetCurSel(index);
    }
    if (IsWindowPanel(panelId)) {
        CWnd* panel = MakePanel(panelId);
        auto* window = dynamic_cast<RightPanelWindow*>(panel);
        // The window gets its stock before ShowPanel switches the region to it.
        if (window != nullptr && IsLive(panel)) window->OnPanelSelected(panelId, GetCurrentStockInfo());
    }
    ShowPanel(panelId);
}

int CViewRight::OnTabItemSelected(int index, const CoolTabNotify* notify) {
    const int code = notify ? notify->code : 0;
    // These notices leave the panel as it is. A missing notice counts as code 0 and is handled as
    // a selection.
    if (code == CoolTabNotify::kHover || code == CoolTabNotify::kItemRightPress || code == CoolTabNotify::kItemPress ||
        code == CoolTabNotify::kDoubleClick) {
        return 0;
    }
    const int panelId = TabPanelId(index);
    // A tab without its panel window yet has it made.
    CWnd* panel = IsWindowPanel(panelId) ? MakePanel(panelId) : FindPanel(panelId);
    if (auto* window = dynamic_cast<RightPanelWindow*>(panel); window != nullptr && IsLive(panel)) {
        window->OnPanelSelected(panelId, GetCurrentStockInfo());
    }
    ShowPanel(panelId);
    return 0;
}

LRESULT CViewRight::OnTabChange(WPARAM wParam, LPARAM lParam) {
    return OnTabItemSelected(static_cast<int>(wParam), reinterpret_cast<const CoolTabNotify*>(lParam));
}

int CViewRight::CheckTabCommand(UINT id) {
    if (id != kCostPanel) return -1;
    CZelCoolTab* strip = Strip();
    // Moves the strip's selection only; the region's mode and m_nPanelId stay. The id is returned
    // even when no tab carries it.
    const int index = strip ? strip->FindItemByData(reinterpret_cast<void*>(std::intptr_t{kCostPanel})) : -1;
    if (index >= 0) strip->SetCurSel(index);
    return kCostPanel;
}

// Pages and requests.

int CViewRight::OpenPage(const PageInfo& record, BOOL create, BOOL refresh, int reserved1, int reserved2,
                         BOOL forceTrend) {
    // Leaves before the base call: for a past day the record is only stored, and no region is
    // opened from it.
    if (IsPageMode(kHistoryPageMode)) return OpenHistoryDay(record);
    CViewCutPage::OpenPage(record, create, refresh, reserved1, reserved2, forceTrend);
    // A pane made without a stock (a split unit's new tab) has its manager
    // made for the record's stock now; one made before shows again, for
    // that stock, as the record opened no region of its own.
    if (Manager() == nullptr) {
        OpenRegion(RegionKind::kRightPanel, 0, nullptr);
    } else if (ReattachRMainManager()) {
        ShowStock(FindStockByCode(&record.stockCode, FALSE), 0);
    }
    CZelCoolTab* strip = Strip();
    if (strip == nullptr) return 0;
    // The record's period word names the panel; a word that names none
    // leaves the panel as it is.
    const int panelId = static_cast<int>(record.secondWord & 0xFFFF);
    // The low 16 bits of the word hold the id. MakePanel is asked for any panel id here, while
    // SelectPanel makes windows only for the window range.
    if (reserved1 == 0 && IsPanelId(panelId)) {
        MakePanel(panelId);
        SelectPanel(panelId);
    }
    // Done whether or not the record named a panel. The strip is only hidden and stays attached,
    // so Strip() still finds it and plus and minus go on stepping its tabs.
    ClearViewFlags(viewflag::kShowTabs, FALSE);
    strip->ShowWindow(SW_HIDE);
    return 0;
}

int CViewRight::OpenHistoryDay(const PageInfo& record) {
    // Beside a past day's trend the pane keeps its panel manager: the
    // record is the trend's, and the strip offers the quote panel alone.
    SetPageInfo(record);
    if (auto* strip = dynamic_cast<CZelCoolTab*>(ShowBottomTabs(0))) {
        const int selected = strip->GetCurSel();
        strip->DeleteAllItems();
        auto* titles = dynamic_cast<RightPanelStrip*>(strip);
        const CString title = titles ? titles->GetPanelTitle(kDefaultPanel, TRUE) : CString();
        strip->InsertItem(0, 0, title, -1, reinterpret_cast<void*>(std::intptr_t{kDefaultPanel}));
        // One tab is left, so only a former selection of 0 is restored; with 3 selected before,
        // the test fails and the strip decides.
        if (selected >= 0 && selected < strip->GetItemCount()) strip->SetCurSel(selected);
    }
    // Sets the mode without ShowPanel, so m_nPanelId still holds the panel chosen earlier.
    if (RightPanelRegion* panel = Manager()) panel->SetPanelMode(kDefaultPanel);
    return 0;
}

void CViewRight::LayoutRegions(const RECT& rect, int code) {
    CViewCutPage::LayoutRegions(rect, code);
    if (CZelCoolTab* strip = Strip()) strip->Invalidate();
    // Comes after the base layout, as the width the region needs is read from it here.
    WidenBarToPanel();
}

int CViewRight::OnCompileUpdate(WPARAM code, LPARAM data) {
    const int result = CViewCutPage::OnCompileUpdate(code, data);
    WidenBarToPanel();
    return result;
}

void CViewRight::WidenBarToPanel() {
    RightPanelRegion* manager = Manager();
    auto* bar = dynamic_cast<CDlgToolBarRight*>(GetParent());
    if (manager == nullptr || bar == nullptr) return;
    CRect client;
    GetClientRect(&client);
    // Passes the difference, not a width: a need of 300 in a client area of 260 gives 40, and a
    // need of 240 gives -20. Under any other parent the width is left alone.
    bar->Widen(manager->GetNeededWidth() - client.Width());
}

int CViewRight::OnObjectRequest(int code, void* data) {
    // In this range the data is a ChartModeParams or null. The test comes first because the wider
    // range further down would answer 0 without placing the window.
    if (code >= kFirstWindowPanel && code <= kLastRequestPanel) {
        return PlacePanelWindow(code, static_cast<const ChartModeParams*>(data));
    }
    if (code == kWebPagePanel) return CViewCutPage::OnObjectRequest(code, data);
    if (code == kCostPanel) {
        // The pane is the active view while its tabs are clicked: the chips
        // are its page's.
        RecalcCostDistributionOf(GetSourceViewObject());
        return CViewCutPage::OnObjectRequest(code, data);
    }
    // The other modes' notices of the manager region need nothing here.
    if (code >= kDefaultPanel && code <= kLastPanelCommand) return 0;
    return CViewCutPage::OnObjectRequest(code, data);
}

void CViewRight::ShowIndexPage(std::uint32_t pageType) {
    CKxView* chart = GetSourceViewObject();
    if (chart == nullptr) return;
    SelectIndexStock(pageType);
    if (GetMainFrame() == nullptr) return;
    // Read after SelectIndexStock, so that the lookup uses the record as that call leaves it.
    CStockInfo* index = FindStockByCode(&CKxBaseView::GetPageInfo()->stockCode, FALSE);
    RightPanelRegion* manager = Manager();
    auto* trend = dynamic_cast<CKxDrawObj*>(manager ? manager->GetPanelCommandTarget(kIndexTrendPanel) : nullptr);
    if (trend != nullptr && index != nullptr) {
        trend->SetStock(index);
        manager->RequestBottomData();
    }
    // Runs even when no index or trend region was found above.
    if (CKxDrawObj* region = chart->GetCurrentRegion()) region->CreateFigures();
}

CKxChildFrame* CViewRight::GetOwnerFrame() {
    // A pane hosted outside a page frame has none of its own and takes the linked chart's; null
    // when there is neither.
    if (CKxChildFrame* own = GetParentChildFrame()) return own;
    auto* chart = dynamic_cast<CViewCutPage*>(GetSourceViewObject());
    return chart != nullptr && chart != this ? chart->GetParentChildFrame() : nullptr;
}

// The command ids are the panel ids themselves, so no mapping is needed; the two ranges must stay
// aligned.
void CViewRight::OnPanelCommand(UINT id) { SelectPanel(static_cast<int>(id)); }

int CViewRight::ChoosePageMenu(CPoint point, UINT* checkedItem) {
    RightPanelRegion* manager = Manager();
    const int mode = manager != nullptr ? manager->GetPanelMode() : -1;
    if (mode < 0) return CViewCutPage::ChoosePageMenu(point, checkedItem);
    CPoint logical = point;
    DPtoLP(&logical);
    // A menu of the region's own at that point wins. Otherwise the panel menu is shown with the
    // current mode ticked, which works because modes and menu commands share their numbers.
    const int own = GetRMainManager()->GetContextMenuId(logical.x, logical.y);
    if (own > 0) return own;
    *checkedItem = static_cast<UINT>(mode);
    return kPanelMenu;
}

void CViewRight::OnPanelChanged(BOOL stockPage) {
    (void)stockPage;
    LayoutRegions(CRect(), -1);
}

int CViewRight::PlacePanelWindow(int code, const ChartModeParams* record) {
    CWnd* panel = FindPanel(code);
    if (!IsLive(panel)) return 0;
    // A null record means hide. The window is disabled too, so that it takes no input while
    // hidden, and both steps are reversed together below.
    if (record == nullptr) {
        if (panel->IsWindowVisible()) {
            panel->ShowWindow(SW_HIDE);
            panel->EnableWindow(FALSE);
        }
        return 1;
    }
    if (!panel->IsWindowVisible()) {
        panel->ShowWindow(SW_SHOW);
        panel->EnableWindow(TRUE);
    }
    // The record's content picks the action: its request equal to the code asks for packets, a
    // rectangle moves the window, and otherwise the panel is given the stock.
    if (record->request == code) return AskPanelRequests(panel, code, *record);
    if (record->rect != nullptr) {
        CRect area = *static_cast<const RECT*>(record->rect);
        // The region gives the rectangle in logical units, while MoveWindow takes pixels.
        LPtoDP(&area);
        panel->MoveWindow(&area);
    } else if (auto* window = dynamic_cast<RightPanelWindow*>(panel)) {
        window->SetPanelStock(record->stock);
    }
    return 1;
}

int CViewRight::AskPanelRequests(CWnd* panel, int code, const ChartModeParams& record) {
    // Only the low byte of the flag is used: 0x102 gives index 2. The arguments point at these
    // locals, which works because SendMessage waits for the panel.
    const BYTE requestIndex = static_cast<BYTE>(record.flag);
    WORD length = 0;
    auto* packets = static_cast<std::vector<std::string>*>(record.packets);
    PanelRequestArgs args;
    args.kind = code;
    args.requestIndex = &requestIndex;
    args.length = &length;
    args.stock = record.stock;
    args.packets = packets;
    const auto answer = panel->SendMessage(g_msgParent, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(&args));
    // The panel reports through length whether it has filled in a packet; with 0, or without a
    // list in the record, nothing is added.
    if (length > 0 && packets != nullptr) packets->push_back(std::move(args.packet));
    return static_cast<int>(answer);
}

void CViewRight::SerializeCurrentRegion(CArchive& ar) {
    CViewCutPage::SerializeCurrentRegion(ar);
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nPanelId);
        return;
    }
    std::int32_t panelId = 0;
    ar >> panelId;
    // Loading mirrors storing, with the base part first and then one 32-bit id. SelectPanel also
    // makes the window, so the strip must exist by now for a window panel to appear.
    SelectPanel(panelId);
}

LRESULT CViewRight::DeliverAnswer(WPARAM wParam, const CommEvent* event) {
    const LRESULT answer = CViewCutPage::DeliverAnswer(wParam, event);
    // Handles are gathered first because a handler may change m_panels, which would break a loop
    // running over it. Hidden panels are left out, and the answer returned is the base's.
    std::vector<HWND> shown;
    for (auto& [id, window] : m_panels) {
        if (IsLive(window.get()) && window->IsWindowVisible()) shown.push_back(window->m_hWnd);
    }
    // A panel may go while it handles the answer.
    for (HWND handle : shown) {
        if (::IsWindow(handle)) ::SendMessage(handle, g_msgCommData, wParam, reinterpret_cast<LPARAM>(event));
    }
    return answer;
}

int CViewRight::SyncFocusView(int panelCode, CStockInfo* stock, CWnd* previous, CWnd* focus) {
    // A pane that isn't the focus view reports 1 and skips the base's work.
    if (!IsFocusView()) return 1;
    return CViewCutPage::SyncFocusView(panelCode, stock, previous, focus);
}

// The right-hand bar.

WORD CViewRight::GetCurrentMarketType() {
    CStockInfo* stock = GetCurrentStockInfo();
    return stock ? stock->code.marketType : 0;
}

// The pane follows the page's stock through the page views (SyncFocusView
// and ShowStock); its bar tells it of the page to fit the strip's tabs.
void CViewRight::OnPageStock(BOOL isIndex, int pageKind, WORD marketType) {
    if (auto* strip = dynamic_cast<RightPanelStrip*>(Strip())) strip->ResetTabs(isIndex, pageKind, marketType);
}

// Sends no data, so the id of a live window panel hides that window and gives TRUE.
BOOL CViewRight::RunViewCommand(UINT command) { return OnObjectRequest(static_cast<int>(command), nullptr) != 0; }

void CViewRight::LinkOwnerView(CWnd* view) {
    if (auto* page = dynamic_cast<CViewCutPage*>(view)) page->LinkView(this);
}
