/*
 * Implements a page view whose content is either a chart region or a table window, and routes
 * drawing, printing, layout, refreshing and stock questions to the one present. Many methods test
 * MainRegion() and HasOwnTableWindow() in turn, and the order of the two tests differs between
 * them. The table in use is a plain pointer, while ownership lies in separate slots that
 * DeleteContents empties, from OnDestroy as well as from the destructor. Views of one frame find
 * each other through the frame's handle list and through a two-way partner link. A few values are
 * shared by all page views of the process.
 */
#include "views/CViewCutPage.h"

#include <algorithm>
#include <initializer_list>

#include "chart/core/CKxBase.h"
#include "chart/core/CKxDrawObj.h"
#include "comm/BlockFileReaders.h"
#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainBase.h"
#include "formula/CZelMainLink.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "frame/SystemCommandIds.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CSize.h"
#include "platform/win/TimerApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/CMainFrame.h"
#include "shell/CSuperTitle.h"
#include "views/CPageTableWnd.h"
#include "views/CZelCoolTab.h"

IMPLEMENT_DYNCREATE(CViewCutPage, CKxBaseView)
REGISTER_CLASS_ROLE(CViewCutPage, ClassRole::kPageView);

namespace {
// The message that takes the view's splitter away.
constexpr UINT kUnsplitMessage = WM_USER + 103;
// The page view's own messages.
constexpr UINT kOpenSystemPageMessage = WM_USER + 100;
constexpr UINT kRegionMessage = WM_USER + 102;
constexpr UINT kRefreshMessage = WM_USER + 104;
constexpr UINT kIsActivePageMessage = WM_USER + 105;
constexpr UINT kShiftMessage = WM_USER + 101;
// The range is inclusive at both ends: 28464 to 28489 are 26 command ids, all of which reach
// OnIndexPageCommand.
constexpr UINT kFirstIndexPageCommand = 28464;
constexpr UINT kLastIndexPageCommand = 28489;
}  // namespace

BEGIN_MESSAGE_MAP(CViewCutPage, CKxBaseView)
    JS_WM_ENTRY(WM_CREATE, CreateInt, int (ThisClass::*)(LPCREATESTRUCT), OnCreateView)
    ON_WM_DESTROY()
    ON_WM_INITMENUPOPUP()
    JS_WM_ENTRY(WM_SIZE, Size, void (ThisClass::*)(UINT, int, int), OnSizeLayout)
    ON_REGISTERED_MESSAGE(g_msgCompileUpdateData, &CViewCutPage::OnCompileUpdateData)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CViewCutPage::OnCompileDragData)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CViewCutPage::OnCompileData)
    ON_REGISTERED_MESSAGE(g_msgChangeActiveTab, &CViewCutPage::OnTabItemSelected)
    ON_REGISTERED_MESSAGE(g_msgCommData, &CViewCutPage::OnCommData)
    ON_WM_TIMER()
    ON_MESSAGE(kUnsplitMessage, &CViewCutPage::UnsplitView)
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(kOpenSystemPageMessage, &CViewCutPage::OnOpenSystemPage)
    ON_MESSAGE(kRegionMessage, &CViewCutPage::OnRegionMessage)
    ON_MESSAGE(kRefreshMessage, &CViewCutPage::OnRefreshMessage)
    ON_MESSAGE(kIsActivePageMessage, &CViewCutPage::OnIsActivePage)
    ON_MESSAGE(kShiftMessage, &CViewCutPage::OnShiftMessage)
    ON_COMMAND_RANGE(kFirstIndexPageCommand, kLastIndexPageCommand, &CViewCutPage::OnIndexPageCommand)
END_MESSAGE_MAP()

namespace {


// The process-wide values of the page views.
struct PageViewGlobals {
    CViewCutPage* lastPressed = nullptr;
    HWND toolPopup = HWND();
    HWND exRightsDialog = HWND();
    DWORD sharedFlags = 0;
};

// The function-local static is built on first use, so the values exist whenever a view first asks
// for them.
PageViewGlobals& PageViews() {
    static PageViewGlobals globals;
    return globals;
}

// Destroys a window that is still alive and forgets it.
void CloseSharedWindow(HWND& window) {
    // The window may have been closed by other means since its handle was stored, so the handle is
    // tested first; clearing it makes a later call do nothing.
    if (::IsWindow(window)) ::DestroyWindow(window);
    window = HWND();
}

// Destroys the window of an owned wrapper (when it still has one), then
// deletes the wrapper.
template <typename Window>
void DestroyOwned(std::unique_ptr<Window>& window) {
    // The window goes while its wrapper is still whole, so messages sent during destruction reach
    // a complete object. An empty pointer is allowed.
    if (window && ::IsWindow(window->m_hWnd)) window->DestroyWindow();
    window.reset();
}

// The block a page view pages through while its stock list is empty, and
// the position it starts from.
constexpr const char* kPagingBlock = "黄金（综合）";
constexpr int kPagingBlockStart = 3;

// A table may show in another page view than the one that owns it: that
// view forgets it before it goes.
void ForgetHostedTable(CPageTableWnd* table) {
    // The parent can only be asked while the window lives, so this has to run before DestroyOwned.
    // A host that has meanwhile turned to another table keeps that one.
    if (table == nullptr || !::IsWindow(table->m_hWnd)) return;
    auto* host = dynamic_cast<CViewCutPage*>(table->GetParent());
    if (host != nullptr && host->GetTableWindow() == table) host->ClearTableWindow();
}

void RepaintIfVisible(CWnd* window) {
    if (window && ::IsWindow(window->m_hWnd) && window->IsWindowVisible()) window->Invalidate();
}

// The report and analysis pages and the ranking table, not the detail
// pages.
bool IsTablePageType(WORD type) {
    const PageLayout* row = FindPageLayout(type);
    if (row == nullptr) return false;
    return (row->viewKind == viewkind::kTablePane && row->table != PageTable::kDetail) ||
           row->viewKind == viewkind::kRankingTable;
}

}  // namespace

CViewCutPage::CViewCutPage() { ResetLayoutState(); }

BOOL CViewCutPage::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The qualified call goes straight to the window's own message map, passing over the overrides
    // of the classes between. After it come the five command targets in list order and the
    // document last. The first to handle the command ends the search, so an id known to two
    // targets goes to the earlier one.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    const std::initializer_list<CCmdTarget*> targets{&m_navigationCommands, &m_rightPaneCommands, &m_toolCommands,
                                                     &m_chartCommands, &m_indicatorCommands};
    for (CCmdTarget* target : targets) {
        if (target->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    }
    CDocument* document = GetDocument();
    return document != nullptr && document->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CViewCutPage::~CViewCutPage() {
    // These handles are process-wide, so the end of one page view closes the windows for the
    // others too.
    CloseSharedWindow(PageViews().toolPopup);
    CloseSharedWindow(PageViews().exRightsDialog);
    PageViews().lastPressed = nullptr;
    // A destructor no longer reaches overrides of derived classes, and the qualified name says so.
    // After a normal OnDestroy the owned slots are already empty, and this pass finds no owned
    // window left to destroy.
    CViewCutPage::DeleteContents();
}

void CViewCutPage::ResetRegions() {
    CKxBaseView::ResetRegions();
    ResetLayoutState();
}

// Sets only plain pointers and simple values and destroys no window: what the view owns is
// released by DeleteContents. m_pSelf is what TakeViewFromList later compares.
void CViewCutPage::ResetLayoutState() {
    m_pSelf = this;
    m_pPane1 = m_pPane2 = nullptr;
    m_pTableWnd = nullptr;
    m_bRefreshPending = FALSE;
    m_pPageTabStrip = nullptr;
    m_nContentId = -1;
}

void CViewCutPage::DeleteContents() {
    // The plain table pointer may name a table held in m_tables, so it is dropped before the slots
    // are emptied; code that runs during the teardown then finds no table instead of a deleted
    // one.
    ClearTableWindow();
    ClearObjectLists();
    CKxBaseView::DeleteContents();
    DestroyOwned(m_pSplitter);
    DestroyOwned(m_windows[kSecondOwnedWindow]);
    m_pOwnedObject.reset();
    DestroyOwned(m_pTitleBar);
    for (auto& table : m_tables) {
        ForgetHostedTable(table.get());
        DestroyOwned(table);
    }
    DestroyOwned(m_windows[kFirstOwnedWindow]);
}

// Only this view's link to the table and the auxiliary object go. The table window itself stays
// with the view that holds it in a slot.
void CViewCutPage::ClearTableWindow() {
    m_pTableWnd = nullptr;
    m_pTableAuxiliary.reset();
}

BOOL CViewCutPage::PreCreateWindow(CREATESTRUCT& cs) {
    // Extended styles are cleared before the base call, so whatever the base adds stays. Its
    // result is ignored and creation goes on.
    cs.dwExStyle = 0;
    CKxBaseView::PreCreateWindow(cs);
    return TRUE;
}

int CViewCutPage::OnCreateView(LPCREATESTRUCT lpCreateStruct) {
    if (CKxBaseView::OnCreate(lpCreateStruct) == -1) return -1;
    GetTitleBar();
    // The frame's main-data link routes the view object's requests.
    if (CKxChildFrame* frame = GetParentChildFrame()) SetMainData(frame->MainLink().GetMainObject());
    return 0;
}

void CViewCutPage::OnInitialUpdate() {
    ResetScrollSizes();
    // From here on OnSizeLayout arranges the content; sizes that arrive earlier are only passed to
    // the scroll view.
    m_bInitialUpdateDone = true;
    // The frame's own view, while unsplit, is the one view of its page:
    // the frame lists it, so the page's stock and answers reach it.
    CKxChildFrame* frame = GetParentChildFrame();
    if (frame != nullptr && GetFramePageView() == this && m_pPane1 == nullptr && m_pPane2 == nullptr) {
        frame->AddPageView(this);
    }
}

void CViewCutPage::ResetScrollSizes() {
    if (::IsWindow(m_hWnd)) SetScrollSizes(MM_TEXT, CSize(0, 0));
}

void CViewCutPage::OnSizeLayout(UINT nType, int cx, int cy) {
    CScrollView::OnSize(nType, cx, cy);
    // Both sides must be zero to stop here: 0 by 0 is skipped, 0 by 200 is still laid out.
    if ((cx == 0 && cy == 0) || !m_bInitialUpdateDone) return;
    if (nType != SIZE_MINIMIZED) RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    LayoutTabStrip();
    // The empty rectangle stands for the whole view area, which LayoutRegions looks up itself.
    LayoutRegions(CRect(), -1);
}

void CViewCutPage::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
    CKxBaseView::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    if (!bSysMenu) UpdateMenuCommandUI(pPopupMenu, this, FALSE, TRUE);
}

void CViewCutPage::OnDestroy() {
    // The contents go first, while the view still has its window and its parent frame. The frame's
    // focus and active view are cleared only when they name this view, so another view that has
    // taken over is left alone.
    DeleteContents();
    KillTimer(kPageTurnTimer);
    // This timer's id is the view's own address, so the same cast is needed to stop it.
    KillTimer(reinterpret_cast<UINT_PTR>(this));
    if (CKxChildFrame* frame = GetParentChildFrame(); frame && frame->GetFocusView() == this) {
        frame->SetFocusView(nullptr);
    }
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this) {
        frame->SetActiveView(nullptr, FALSE);
    }
    // The partner must not keep a pointer to a view that is deleted.
    if (m_pLinkedRight != nullptr && m_pLinkedRight->m_pLinkedRight == this) m_pLinkedRight->m_pLinkedRight = nullptr;
    m_pLinkedRight = nullptr;
    CKxBaseView::OnDestroy();
}

void CViewCutPage::OnDraw(CDC* pDC) {
    if (HasOwnTableWindow()) return;
    // In a split view without a region of its own the panes paint themselves. A split view that
    // does hold a region still draws it.
    if (m_pPane1 && m_pPane2 && MainRegion() == nullptr) return;
    CKxBaseView::OnDraw(pDC);
}

void CViewCutPage::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    if (!HasOwnTableWindow()) {
        CKxBaseView::OnBeginPrinting(pDC, pInfo);
    } else if (GetActiveTableGrid()) {
        m_pTableWnd->BeginPrinting(pDC, pInfo);
    }
}

void CViewCutPage::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (!HasOwnTableWindow()) {
        CKxBaseView::OnPrint(pDC, pInfo);
    } else if (GetActiveTableGrid()) {
        m_pTableWnd->Print(pDC, pInfo);
    }
}

void CViewCutPage::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
    if (HasOwnTableWindow() && GetActiveTableGrid()) m_pTableWnd->EndPrinting(pDC, pInfo);
}

LRESULT CViewCutPage::OnCompileUpdateData(WPARAM wParam, LPARAM lParam) { return OnCompileUpdate(wParam, lParam); }

int CViewCutPage::OnCompileUpdate(WPARAM code, LPARAM data) {
    if (HasOwnTableWindow()) {
        // The table is told a fixed 1 and 0 whatever the message carried. It is also asked before
        // the region here, the reverse of LayoutRegions, so with a table present the region hears
        // nothing.
        m_pTableWnd->OnCompileUpdate(1, 0);
    } else if (CKxDrawObj* region = MainRegion()) {
        // Only the focus view's region learns what changed.
        const bool focus = IsFocusView();
        region->OnCompileUpdate(this, focus ? code : 0, focus ? data : 0);
    }
    ViewTabStrip* strip = GetTabStrip();
    RepaintIfVisible(strip ? strip->StripWindow() : nullptr);
    RepaintIfVisible(m_pTitleBar.get());
    RepaintIfVisible(GetPageTabStrip());
    return 1;
}

// Only the show-tabs bit of the mode counts. A null strip means the view's own; the flag is
// changed and the layout redone even when there is none, and the result may then be null. A linked
// strip is shown or hidden along with the first.
CZelCoolTab* CViewCutPage::ShowBottomTabs(DWORD mode, CZelCoolTab* strip) {
    if (strip == nullptr) strip = BottomTabs().Strip();
    const BOOL show = (mode & viewflag::kShowTabs) != 0;
    if (show) {
        SetViewFlags(viewflag::kShowTabs, TRUE);
    } else {
        ClearViewFlags(viewflag::kShowTabs, TRUE);
    }
    for (CZelCoolTab* each : {strip, strip ? strip->GetLinkedStrip() : nullptr}) {
        if (each == nullptr || !::IsWindow(each->m_hWnd)) continue;
        each->ShowWindow(show ? SW_SHOW : SW_HIDE);
        if (each->IsWindowEnabled() != show) each->EnableWindow(show);
    }
    LayoutTabStrip();
    return strip;
}

// A table counts only while its window lives and is a direct child of this view, so one that has
// moved to another view no longer does. While the program closes the answer is FALSE, which sends
// the callers down their path without a table.
BOOL CViewCutPage::HasOwnTableWindow() {
    return m_pTableWnd && ::IsWindow(m_pTableWnd->m_hWnd) && ::GetParent(m_pTableWnd->m_hWnd) == m_hWnd &&
           !IsProgramClosing();
}

void CViewCutPage::LayoutRegions(const RECT& rect, int code) {
    (void)code;
    CRect area = rect;
    if (area.IsRectEmpty()) GetViewRect(&area);
    // The region comes first, and the table is placed only without one. A region is left at its
    // old size when even the view's area is empty.
    if (CKxDrawObj* region = MainRegion()) {
        if (!area.IsRectEmpty()) region->SetRect(area, this);
    } else if (HasOwnTableWindow()) {
        PlaceTable(area);
    }
    LayoutTabStrip();
}

void CViewCutPage::PlaceTable(const RECT& rect) {
    CRect device = rect;
    // MoveWindow and the comparison below work in client pixels, so the logical rectangle is
    // converted first and the window's screen rectangle is brought to client coordinates.
    LPtoDP(&device);
    CRect current;
    m_pTableWnd->GetWindowRect(&current);
    ScreenToClient(&current);
    // An unchanged lower right corner ends the work: a table reaching to 800, 600 and asked to
    // reach there again is neither moved nor laid out anew.
    if (current.right == device.right && current.bottom == device.bottom) return;
    m_pTableWnd->MoveWindow(&device, FALSE);
    m_pTableWnd->RecalcLayout(CRect());
}

void CViewCutPage::ActivateContent() {
    CPageTableWnd* table = m_pTableWnd;
    if (MainRegion() || table == nullptr || !::IsWindow(table->m_hWnd)) {
        Refresh();
        return;
    }
    if (!table->IsWindowEnabled()) table->EnableWindow(TRUE);
    // Attaching comes before the layout, because LayoutRegions places a table only when its window
    // is a child of this view.
    table->AttachToView(this);
    table->ShowWindow(SW_SHOW);
    LayoutRegions(CRect(), -1);
    table->RefreshTable(-1, -1, TRUE, 0);
}

void CViewCutPage::Refresh() {
    if (CKxDrawObj* region = MainRegion()) {
        region->Invalidate(this);
    } else if (HasOwnTableWindow()) {
        m_pTableWnd->RefreshTable(-1, -1, TRUE, 0);
    } else {
        // With neither region nor table there is nothing to repaint, so the wish is only noted in
        // the flag.
        m_bRefreshPending = TRUE;
    }
}

BOOL CViewCutPage::IsFocusView() {
    CKxChildFrame* frame = GetParentChildFrame();
    return frame && frame->GetFocusView() == this;
}

CWnd* CViewCutPage::GetActiveTableGrid() {
    return m_pTableWnd && IsFocusView() ? m_pTableWnd->GetActiveGrid() : nullptr;
}

int CViewCutPage::OnTableTabCommand(int value) {
    if (m_pTableWnd == nullptr || !(IsPageKind(viewkind::kTablePane) || IsPageKind(viewkind::kRankingTable))) return 0;
    return m_pTableWnd->RunSelectedTab(value);
}

int CViewCutPage::AskTableWindow() { return m_pTableWnd ? m_pTableWnd->QueryActiveGrid() : 0; }

void CViewCutPage::ReopenPage() {
    // The base version is asked because the override may answer with the record of a table row
    // instead of the page. The copy keeps the record steady while ShowRecord works.
    const PageInfo record = *CKxBaseView::GetPageInfo();
    ShowRecord(record, TRUE);
}

// With a live table the answer is the active grid's stock record, not the page's. Code that needs
// the page's own record, such as GetPageClassId, calls the base version by name. The table's
// parent is not checked here, unlike in HasOwnTableWindow.
PageInfo* CViewCutPage::GetPageInfo() {
    if (m_pTableWnd && ::IsWindow(m_pTableWnd->m_hWnd)) {
        if (PageInfo* record = m_pTableWnd->GetActiveGridStock()) return record;
    }
    return CKxBaseView::GetPageInfo();
}

int CViewCutPage::RepaintObject(CKxBase* object) {
    return CKxBaseView::RepaintObject(object ? object : MainRegion());
}

int CViewCutPage::CollectCurrentStock(StockList* stocks) {
    if (stocks == nullptr) return 0;
    if (m_pTableWnd && (IsPageKind(viewkind::kTablePane) || IsPageKind(viewkind::kRankingTable))) {
        return m_pTableWnd->AppendRowStocks(stocks);
    }
    return CKxBaseView::CollectCurrentStock(stocks);
}

std::string CViewCutPage::BuildRegionRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    if (MainRegion()) return CKxBaseView::BuildRegionRequests(requestIndex, stocks);
    if (HasOwnTableWindow()) return m_pTableWnd->BuildRequests(requestIndex, stocks);
    return std::string();
}

// Tries the current page stock, then the lookup's current stock, then three fixed codes in this
// order. The first hit wins; callers must expect null when none is known.
CStockInfo* CViewCutPage::StockForPageWithoutOne() {
    if (CStockInfo* shown = FindStockByCode(&GetCurrentPageStock(), FALSE)) return shown;
    if (CStockInfo* current = FindStockOrCurrent(nullptr, FALSE)) return current;
    for (LPCTSTR code : {"000001", "0001", "1A0001"}) {
        if (CStockInfo* stock = FindStock(code, 0, kFindByCode, FALSE)) return stock;
    }
    return nullptr;
}

CStockInfo* CViewCutPage::GetCurrentStockInfo() {
    if (MainRegion() == nullptr && HasOwnTableWindow()) {
        if (const PageInfo* row = m_pTableWnd->GetActiveGridStock()) {
            // A row whose code is not found does not end the search; the base view's stock is used
            // then.
            if (CStockInfo* stock = FindStockByCode(&row->stockCode, FALSE)) return stock;
        }
    }
    return CKxBaseView::GetCurrentStockInfo();
}

CString CViewCutPage::GetTitleText() {
    if (HasOwnTableWindow()) return m_pTableWnd->GetTableTitle();
    if (CStockInfo* stock = GetCurrentStockInfo()) return stock->GetName();
    return CString();
}

int CViewCutPage::GetPageKind(const PageInfo* page) {
    if (page == nullptr && IsRightPane()) {
        CKxChildFrame* frame = GetParentChildFrame();
        auto* active = frame ? dynamic_cast<CViewCutPage*>(frame->GetActivePageView()) : nullptr;
        // A right pane reports the kind of the frame's active page view. The test against this
        // view keeps an active right pane from calling itself without end. A caller that passes a
        // page skips the detour.
        if (active && active != this) return active->GetPageKind();
    }
    return CKxBaseView::GetPageKind(page);
}

BOOL CViewCutPage::UpdateSystemCommand(CCmdUI* pCmdUI) {
    if (pCmdUI->m_nID < syscmd::kFirstUnitCommand || pCmdUI->m_nID > syscmd::kLastUnitCommand) return FALSE;
    pCmdUI->Enable(FindEnclosingSplitView() != nullptr);
    // TRUE means the id belongs to this range and has been dealt with, even when the command was
    // just disabled. Ids outside the range return FALSE and are left to the caller.
    return TRUE;
}

// Only the low 16 bits are the type: a page word of 0x00020005 gives 5. The record may be that of
// a table row.
int CViewCutPage::GetPageRecordType() { return static_cast<int>(GetPageInfo()->pageWord & 0xFFFF); }

CStockInfo* CViewCutPage::GetPageStockInfo() { return FindStockByCode(&GetPageInfo()->stockCode, FALSE); }

BOOL CViewCutPage::IsPanning() { return TestViewFlags(viewflag::kPanMode); }

void CViewCutPage::RequestPageAgain() {
    const PageInfo* page = GetPageInfo();
    // A chart page with no region and no stock code has nothing to request for, so it is given a
    // fallback stock and shown with it. If none is found, the plain request below still goes out.
    if (MainRegion() == nullptr && page->stockCode.CodeView().empty() &&
        IsChartViewKind(CKxBaseView::GetPageKind(page))) {
        if (CStockInfo* stock = StockForPageWithoutOne()) {
            ShowPageStock(stock);
            return;
        }
    }
    RequestPageData(kRequestWithoutShowing, GetCurrentStockInfo(), &kSendRequests);
}

CKxView::StockList* CViewCutPage::GetStockList() {
    StockList* stocks = CKxBaseView::GetStockList();
    if (HasOwnTableWindow()) {
        // The base view's own list is emptied and refilled from the table rows on each call, so a
        // pointer kept from an earlier call sees its contents change.
        stocks->clear();
        m_pTableWnd->AppendRowStocks(stocks);
    }
    return stocks;
}

CStockInfo* CViewCutPage::NextStock(const PageInfo* record, BOOL forward) {
    const PageInfo* page = record ? record : CKxBaseView::GetPageInfo();
    // Works on a copy, since the pointer leads to the view's live list; SetStockList stores the
    // result at the end.
    StockList stocks = *GetStockList();
    int position = GetStockIndex();
    // If the block can be read, stepping starts from 3, so the first step forward gives index 4
    // and the first step back index 2.
    if (stocks.empty() && ReadBlockFile(&stocks, kPagingBlock, FALSE, nullptr, nullptr) > 0) {
        position = kPagingBlockStart;
    }
    const int count = static_cast<int>(stocks.size());
    if (count == 0) return CKxBaseView::NextStock(record, forward);
    // Past either end, and from a position the list no longer reaches,
    // the stepping wraps round.
    position = std::max(position, -1) + (forward ? 1 : -1);
    if (position >= count) position = forward ? 0 : count - 1;
    if (position < 0) position = count - 1;
    SetStockList(page, &stocks, position);
    return stocks[position];
}

BOOL CViewCutPage::CanOpenPage(const PageInfo&) { return TRUE; }


int CViewCutPage::GetPageClassId() {
    const WORD type = static_cast<WORD>(CKxBaseView::GetPageInfo()->pageWord);
    if (IsKLinePageWord(type)) return 30863;
    if (IsTrendPageWord(type)) return 30864;
    if (IsTablePageType(type)) return 30862;
    return -1;
}

// The partner is the linked view or else the frame's right pane; an unlinked right pane is
// self-contained at once. Otherwise a splitter, an own table, a collapsed pane or a known kind
// that is no chart gives TRUE. What remains FALSE is a chart page, or one of kind 0, without any
// of these.
BOOL CViewCutPage::IsSelfContained() {
    CViewCutPage* pane = m_pLinkedRight;
    if (pane == nullptr) {
        if (IsRightPane()) return TRUE;
        pane = FrameRightPaneView();
    }
    if (pane == this || HasLiveSplitter() || HasOwnTableWindow() || IsPaneCollapsed()) return TRUE;
    const int kind = GetPageKind();
    return kind != 0 && !IsChartViewKind(kind);
}

BOOL CViewCutPage::IsEmptyView() { return !HasOwnTableWindow() && MainRegion() == nullptr; }

BOOL CViewCutPage::AllViewsSelfContained() {
    const std::vector<HWND>* views = GetFrameViewArray();
    if (views == nullptr) return IsSelfContained();
    // Handles that no longer lead to a page view do not count against the answer, and an empty
    // list gives TRUE. Without a frame the view answers for itself alone.
    return std::all_of(views->begin(), views->end(), [](HWND handle) {
        auto* view = dynamic_cast<CViewCutPage*>(CWnd::FromHandlePermanent(handle));
        return view == nullptr || view->IsSelfContained();
    });
}

BOOL CViewCutPage::HasLiveSplitter() {
    // A splitter whose window went is let go; its panes went with it.
    if (m_pSplitter && !::IsWindow(m_pSplitter->m_hWnd)) {
        m_pSplitter.reset();
        m_pPane1 = m_pPane2 = nullptr;
    }
    return m_pSplitter != nullptr;
}

CKxChildFrame* CViewCutPage::GetParentChildFrame() { return dynamic_cast<CKxChildFrame*>(GetParentFrame()); }

CDocument* CViewCutPage::GetFrameActiveDocument() {
    CFrameWnd* frame = GetParentFrame();
    CView* active = frame ? frame->GetActiveView() : nullptr;
    return active ? active->GetDocument() : nullptr;
}

CMainFrame* CViewCutPage::GetMainFrame() {
    for (CWnd* window = GetParentChildFrame(); window; window = window->GetParent()) {
        if (auto* main = dynamic_cast<CMainFrame*>(window)) return main;
    }
    return nullptr;
}

// Climbs until the parent is the child frame and returns the window just below it. A view directly
// in the frame gets itself; a pane in a splitter inside another page view gets that outer view.
// Null if the window below is no page view.
CViewCutPage* CViewCutPage::GetFramePageView() {
    CWnd* below = this;
    for (CWnd* parent = GetParent(); parent; below = parent, parent = parent->GetParent()) {
        if (dynamic_cast<CKxChildFrame*>(parent)) return dynamic_cast<CViewCutPage*>(below);
    }
    return nullptr;
}

const std::vector<HWND>* CViewCutPage::GetFrameViewArray() {
    CKxChildFrame* frame = GetParentChildFrame();
    return frame ? &frame->PageViews() : nullptr;
}

std::vector<CViewCutPage*> CViewCutPage::LiveFrameViews() {
    std::vector<CViewCutPage*> views;
    const std::vector<HWND>* handles = GetFrameViewArray();
    if (handles == nullptr) return views;
    for (HWND handle : *handles) {
        // Dead handles are left out, and the permanent map yields only existing objects, never a
        // temporary wrapper. The result is a separate list, so a caller's loop is not upset when
        // the frame's own list changes.
        auto* view = ::IsWindow(handle) ? dynamic_cast<CViewCutPage*>(CWnd::FromHandlePermanent(handle)) : nullptr;
        if (view != nullptr) views.push_back(view);
    }
    return views;
}

CPageTableWnd* CViewCutPage::GetHostedTable() { return HasOwnTableWindow() ? m_pTableWnd : nullptr; }

void CViewCutPage::RefreshReportInfoMarks() {
    if (CPageTableWnd* table = GetHostedTable()) table->RefreshReportInfoMarks();
}

CZelCoolTab* CViewCutPage::GetPageTabStrip() { return IsMultiChartPage() ? m_pPageTabStrip : nullptr; }

CViewCutPage* CViewCutPage::GetLinkedRightView() {
    if (m_pLinkedRight) return m_pLinkedRight;
    if (IsRightPane()) return this;
    return FrameRightPaneView();
}

CViewCutPage* CViewCutPage::FrameRightPaneView() {
    CKxChildFrame* frame = GetParentChildFrame();
    return frame ? dynamic_cast<CViewCutPage*>(frame->GetRightPaneView()) : nullptr;
}

// Both sides use the same field: on the source view it names the right pane, on the right pane the
// source view, which is how GetSourceViewObject reads it. OnDestroy clears the partner's side.
void CViewCutPage::LinkView(CViewCutPage* view) {
    m_pLinkedRight = view;
    if (view) view->m_pLinkedRight = this;
}

CKxView* CViewCutPage::GetSourceViewObject() {
    if (!IsRightPane()) return this;
    return m_pLinkedRight;
}

CKxView* CViewCutPage::GetRightPaneObject() { return GetLinkedRightView(); }

// Matches by the stored m_pSelf, skips null entries and removes the first hit from the list
// without deleting the view. Null means it was not listed.
CViewCutPage* CViewCutPage::TakeViewFromList(std::vector<CViewCutPage*>* views, CViewCutPage* view) {
    auto found = std::find_if(views->begin(), views->end(),
                              [view](CViewCutPage* listed) { return listed && listed->m_pSelf == view; });
    if (found == views->end()) return nullptr;
    CViewCutPage* taken = *found;
    views->erase(found);
    return taken;
}

void CViewCutPage::AdoptTable(OwnedTable slot, std::unique_ptr<CPageTableWnd> table) {
    // The slot's former table loses its window before the new one moves in; a null table just
    // empties the slot. The table in use, m_pTableWnd, is not set here.
    DestroyOwned(m_tables[slot]);
    m_tables[slot] = std::move(table);
}

void CViewCutPage::AdoptSplitter(std::unique_ptr<CWnd> splitter) {
    DestroyOwned(m_pSplitter);
    m_pSplitter = std::move(splitter);
}

void CViewCutPage::AdoptWindow(OwnedWindow slot, std::unique_ptr<CWnd> window) {
    DestroyOwned(m_windows[slot]);
    m_windows[slot] = std::move(window);
}

CViewCutPage* CViewCutPage::GetLastPressedView() { return PageViews().lastPressed; }
void CViewCutPage::SetLastPressedView(CViewCutPage* view) { PageViews().lastPressed = view; }
// Storing a handle only replaces the old value and closes no window; the shared windows are closed
// in the destructor.
void CViewCutPage::SetSharedToolPopup(HWND popup) { PageViews().toolPopup = popup; }
HWND CViewCutPage::GetSharedToolPopup() { return PageViews().toolPopup; }
void CViewCutPage::SetExRightsDialog(HWND dialog) { PageViews().exRightsDialog = dialog; }
HWND CViewCutPage::GetExRightsDialog() { return PageViews().exRightsDialog; }
void CViewCutPage::SetSharedFlags(DWORD flags) { PageViews().sharedFlags = flags; }
DWORD CViewCutPage::GetSharedFlags() { return PageViews().sharedFlags; }
