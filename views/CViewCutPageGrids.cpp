// The pane-grid pages (the multi-stock, multi-period and stock-selection
// combinations: a page view split into a grid of equal views) and the
// pages that show a record in the information page or in the table page
// of a table's stock.
#include <cstdint>
#include <cstring>
#include <memory>

#include "comm/BlockFileReaders.h"
#include "comm/MarketType.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/OptionItem.h"
#include "foundation/PageWord.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "frame/PageLookupApi.h"
#include "frame/SystemCommandIds.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCreateContext.h"
#include "platform/afx/CDocument.h"
#include "platform/base/CSize.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxControlApp.h"
#include "shell/CKxDocManager.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageKindApi.h"
#include "shell/PageTypeApi.h"
#include "shell/ST_SplitterWnd.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCutPage.h"
#include "views/CViewReportAnalysis.h"

namespace {

// The grids by their commands.
constexpr UINT kSelectionGrid = 27331;
constexpr UINT kThirdGrid = 26227;
// The layout option of the multi-stock grid: rows "*" columns.
constexpr std::int32_t kMultiStockLayoutOption = 26187;
constexpr char kDefaultMultiStockLayout[] = "2*2";
// Bounds rows and columns separately and inclusively, so the largest multi-stock grid is 8 by 8,
// 64 panes.
constexpr int kMaxGridLines = 8;
constexpr DWORD kGridStyle = WS_CHILD | WS_VISIBLE;
// This is the value of AFX_IDW_PANE_FIRST, the id by which RepositionBars in BuildPaneGrid picks
// the window that fills the client area.
constexpr UINT kGridId = 0xE900;
constexpr int kWideBarStyle = 4;
constexpr int kNarrowBarStyle = 3;
constexpr int kSplitterColourItem = 135;
constexpr int kSplitterBackColour = 0xFFFFFF;
// The table page of a table's stock.
constexpr DWORD kTableStockParameter = 0x100;

// The default, with no rows and no columns, is the answer for a command without a grid;
// BuildPaneGrid tests for it before it makes a window.
struct GridShape {
    int rows = 0;
    int cols = 0;
    DWORD paneKind = 0;
};

// Rows and columns of the multi-stock grid from its option: two numbers
// apart by "*"; one number gives 2 by 3, a grid of one pane 1 by 2, and
// numbers outside 1 to 8 the default 2 by 2.
GridShape MultiStockShape() {
    OptionItem* option = GetPublicData()->GetOptionByKey(kMultiStockLayoutOption);
    CString text = option ? option->value : CString();
    if (text.IsEmpty()) text = kDefaultMultiStockLayout;
    const int star = text.Find('*');
    if (star < 0) return {2, 3, CViewCutPage::kPaneKindMultiStock};
    // For "3*4" the star is at 1, so Left gives "3" and Mid(2) gives "4". atoi returns 0 for a
    // part that has no leading number, so "*4" fails the range test and falls back to 2 by 2.
    const int rows = atoi(text.Left(star));
    const int cols = atoi(text.Mid(star + 1));
    const auto inRange = [](int count) { return count >= 1 && count <= kMaxGridLines; };
    if (!inRange(rows) || !inRange(cols)) return {2, 2, CViewCutPage::kPaneKindMultiStock};
    if (rows * cols <= 1) return {1, 2, CViewCutPage::kPaneKindMultiStock};
    return {rows, cols, CViewCutPage::kPaneKindMultiStock};
}

// The shape of the grid of the command; no rows for a command without one.
GridShape PaneGridShape(UINT command) {
    switch (command) {
    case kThirdGrid:
    case kSelectionGrid: return {3, 3, CViewCutPage::kPaneKindSelection};
    case kPageTypeMulti: return MultiStockShape();
    case syscmd::kMultiPeriodPage: return {2, 4, CViewCutPage::kPaneKindMultiPeriod};
    default: return {};
    }
}

// The pane-grid owner of the active page view of the page's frame; the
// frame's own view while a pane that is no page view is active (a block
// of the ranking page).
CViewCutPage* PaneGridOwner(PageFrame* page) {
    // A null page gives a null owner, so callers can pass the result of FindOpenPageView straight
    // in and test once.
    if (page == nullptr) return nullptr;
    auto* active = dynamic_cast<CViewCutPage*>(page->GetActivePageView());
    if (active == nullptr) active = dynamic_cast<CViewCutPage*>(page->GetFrameWnd()->GetDlgItem(AFX_IDW_PANE_FIRST));
    return active ? active->GetFramePageView() : nullptr;
}

}  // namespace

// Replaces the page's panes with a new splitter whose cells are views of paneClass, then lets
// ArrangePanes fill them. What argument and extra hold depends on the caller: a count from
// ShowMultiStock, the address of a record and of a stock list from BuildMultiChartPage. Every path
// returns 0, so the result does not tell whether a grid was built.
int CViewCutPage::BuildPaneGrid(CRuntimeClass* paneClass, UINT command, LPARAM argument, LPARAM extra) {
    if (paneClass == nullptr) return 0;
    // The focus view is cleared while the old panes still exist, so the frame is not left with a
    // pane of the grid that is given up next.
    if (CKxChildFrame* frame = GetParentChildFrame()) frame->SetFocusView(nullptr);
    ResetPanes();
    AdoptSplitter(nullptr);
    const GridShape shape = PaneGridShape(command);
    // The old grid is already given up here, so a command without a shape leaves the page without
    // one.
    if (shape.rows <= 0 || shape.cols <= 0) return 0;
    m_dwPaneKind = shape.paneKind;
    auto grid = std::make_unique<ST_SplitterWnd>(0, 0);
    if (!grid->CreateStatic(this, shape.rows, shape.cols, kGridStyle, kGridId)) {
        // A failed CreateStatic may still leave a window behind. It has to be destroyed before the
        // unique_ptr frees the object on return.
        if (::IsWindow(grid->m_hWnd)) grid->DestroyWindow();
        return 0;
    }
    ColorItem* colour = GetPublicData()->GetColorItem(kSplitterColourItem);
    // The pane kind was set above, before this test, so the bar width follows the new grid and not
    // the one before it. Without a colour item the splitter gets a null colour.
    grid->SetSplitterStyle(HasPaneKind(kPaneKindWide) ? kWideBarStyle : kNarrowBarStyle,
                           colour ? &colour->colour : nullptr, kSplitterBackColour);
    // The views of a selection grid are created here but get neither a pane kind nor an initial
    // update from this loop.
    const BOOL keepPanes = HasPaneKind(kPaneKindSelection);
    for (int row = 0; row < shape.rows; ++row) {
        for (int col = 0; col < shape.cols; ++col) {
            CCreateContext context;
            // A cell whose view cannot be created is skipped and the others are still built, so
            // later code must not take each cell to hold a page view.
            if (!grid->CreateView(row, col, paneClass, CSize(0, 0), &context)) continue;
            auto* pane = dynamic_cast<CViewCutPage*>(grid->GetPane(row, col));
            if (pane == nullptr || keepPanes) continue;
            pane->SetPaneKind(shape.paneKind);
            pane->OnInitialUpdate();
        }
    }
    // Ownership passes to the page and the local pointer is empty from here on. The layout then
    // sizes the grid before ArrangePanes gives the panes their content.
    AdoptSplitter(std::move(grid));
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    ArrangePanes(command, argument, command, extra);
    return 0;
}

// Rebuilds the multi-stock grid for the count, but only once its page is the active one. If it is
// not, the frame is activated and the call is repeated on the grid's owner, which then finds the
// page active and builds. Returns 0 when there is no such page or it cannot come forward.
int CViewCutPage::ShowMultiStock(int count) {
    PageFrame* page = FindOpenPageView(kPageTypeMulti, FALSE);
    CViewCutPage* owner = PaneGridOwner(page);
    if (owner == nullptr) return 0;
    if (page != GetActiveChildFrame()) {
        page->GetFrameWnd()->ActivateFrame(-1);
        // A frame that cannot come forward keeps its grid.
        return page == GetActiveChildFrame() ? owner->ShowMultiStock(count) : 0;
    }
    const PageKind* kind = FindPageKindOfTemplate(kPageTypeMulti);
    // Without a page kind the class is null, and BuildPaneGrid returns before it touches the grid
    // that is there.
    owner->BuildPaneGrid(kind ? CRuntimeClass::FromName(kind->className) : nullptr, kPageTypeMulti, count, 0);
    return 1;
}

int CViewCutPage::OpenMultiStockPage() {
    PaneGridOwner(FindOpenPageView(kPageTypeMulti, TRUE));
    return 0;
}

int CViewCutPage::CreatePaneJ(const PageInfo& page) { return ShowStockSelection(page); }

// A page that already has the selection kind is only filled again; otherwise the grid is built in
// the multi-chart page. The record travels as its address inside an LPARAM, so it must stay alive
// for the whole call.
int CViewCutPage::ShowStockSelection(const PageInfo& record) {
    const LPARAM argument = reinterpret_cast<LPARAM>(&record);
    if (HasPaneKind(kPaneKindSelection)) {
        SetPaneKind(kPaneKindSelection);
        return ArrangePanes(kSelectionGrid, argument, kSelectionGrid, 0);
    }
    CViewCutPage* owner = PaneGridOwner(FindOpenPageView(kPageTypeMulti, TRUE));
    if (owner == nullptr) return 0;
    return owner->BuildPaneGrid(ClassOfRole(ClassRole::kSelectionGrid), kSelectionGrid, argument, 0);
}

bool CViewCutPage::IsInformationPageView() {
    CDocument* document = GetDocument();
    // The parent test leaves out split panes: their parent is the splitter, not the frame.
    return document != nullptr && GetParent() == GetParentFrame() &&
           document->GetDocTemplate() == static_cast<CDocTemplate*>(GetTemplateByPageType(kPageTypeInfo));
}

// Shows the record in this view only if it has the information role, is a split pane or the
// information page's own view, and does not carry kPanEnded. Otherwise the information page's base
// view takes it. The result is null when no such view is found, so callers must test it.
CKxView* CViewCutPage::OpenInfoPage(const PageInfo& page) {
    CKxView* target = this;
    const bool ownPage = IsSplitPane() || IsInformationPageView();
    if (TestViewFlags(viewflag::kPanEnded) || !ownPage || !IsOfRole(this, ClassRole::kInfoView)) {
        PageFrame* info = FindOpenPageView(kPageTypeInfo, FALSE);
        if (info == nullptr) info = FindOpenPageView(kPageTypeInfo, TRUE);
        CFrameWnd* frame = info ? info->GetFrameWnd() : nullptr;
        target = frame ? dynamic_cast<CKxView*>(CKxChildFrame::FindPageBaseView(frame, info->GetActivePageView()))
                       : nullptr;
    }
    if (target != nullptr) target->SetPageInfo(page);
    return target;
}

// Works on a copy of the grid's record, so the rewritten page words do not reach the grid. With a
// word of 0, as RunHostedGridCommand passes, the parameter becomes 0x100.
void CViewCutPage::ShowTableStockPage(const DWORD* word) {
    if (word == nullptr || m_pTableWnd == nullptr) return;
    const PageInfo* stock = m_pTableWnd->GetActiveGridStock();
    if (stock == nullptr) return;
    PageInfo page = *stock;
    page.pageWord = pageword::kRankingTable;
    page.secondWord = *word | kTableStockParameter;
    ShowRecord(page, TRUE);
}

namespace {

// The frame's multi-chart commands: several periods, the self-select
// block's stocks.
constexpr UINT kSelfSelectMultiPage = 30062;
constexpr char kSelfSelectBlock[] = "自选板块";
constexpr std::uint32_t kSelfSelectGroup = 768;
// The hosted grid's command that opens its stock's table page.
constexpr UINT kGridTablePage = 29999;
// The analysis reports that a report grid re-runs in place, and the
// one that asks nothing of the chart part.
constexpr UINT kFirstPhaseReport = 29913;
constexpr UINT kLastPhaseReport = 29916;
constexpr UINT kRecalculateReport = 29872;
// The two LPARAM values tell the grid how the report was started: -2 for a run in the grid already
// shown, -1 after the page was brought up.
constexpr LPARAM kReportRerun = -2;
constexpr LPARAM kReportOpened = -1;
constexpr std::size_t kReportCommandOffset = 8;
// The comparison page's K-line record.

// The analysis grid of the analysis report page's view; null for none.
CWnd* AnalysisGridOf(CViewCutPage* view) {
    if (view == nullptr || !view->IsKindOf(RUNTIME_CLASS(CViewReportAnalysis))) return nullptr;
    CPageTableWnd* table = view->GetHostedTable();
    CWnd* grid = table != nullptr ? table->GetActiveGrid() : nullptr;
    return IsOfRole(grid, ClassRole::kAnalysisGrid) ? grid : nullptr;
}

}  // namespace

void CViewCutPage::OpenMultiChartPage(UINT id) { BuildMultiChartPage(id, nullptr, nullptr); }

// Collects a stock list and a record, then builds the grid in the multi-chart page. A list that is
// given and not empty wins over the view's own, and a given record is used as it stands; without
// one, the view's record takes the code of the current stock.
int CViewCutPage::BuildMultiChartPage(UINT id, const ViewParamBlock* given, const std::vector<CStockInfo*>* list) {
    StockList stocks;
    if (list != nullptr && !list->empty()) {
        stocks = *list;
    } else if (StockList* own = GetStockList()) {
        stocks = *own;
    }
    PageInfo record = given != nullptr ? *given : *CKxBaseView::GetPageInfo();
    if (CStockInfo* stock = given == nullptr ? GetCurrentStockInfo() : nullptr) record.stockCode = stock->code;
    if (id == kSelfSelectMultiPage) {
        record.secondWord = kSelfSelectGroup;
        record.SetText(kSelfSelectBlock);
        // The self-select command drops the stocks gathered above and loads the block's instead.
        stocks.clear();
        LoadBlockStocks(&stocks, kSelfSelectBlock);
    }
    PageFrame* page = FindOpenPageView(kPageTypeMulti, TRUE);
    CViewCutPage* owner = PaneGridOwner(page);
    const PageKind* kind = FindPageKindOfTemplate(kPageTypeMulti);
    if (owner == nullptr || kind == nullptr) return 0;
    // Any id but the multi-period one, the self-select command included, builds the multi-stock
    // grid.
    const UINT command = id == syscmd::kMultiPeriodPage ? syscmd::kMultiPeriodPage : syscmd::kMultiStockPage;
    // Both addresses point to locals of this method, so whatever the panes keep beyond the call
    // has to be copied.
    owner->BuildPaneGrid(CRuntimeClass::FromName(kind->className), command, reinterpret_cast<LPARAM>(&record),
                         reinterpret_cast<LPARAM>(&stocks));
    page->GetFrameWnd()->ActivateFrame(-1);
    return 1;
}

int CViewCutPage::RunHostedGridCommand(UINT id) {
    if (m_pTableWnd == nullptr || m_pTableWnd->GetActiveGrid() == nullptr) return 0;
    // The table runs the other commands itself. The table page command is answered with 1 even if
    // no stock is selected and nothing opens.
    if (id != kGridTablePage) return m_pTableWnd->RunGridCommand(id);
    const DWORD word = 0;
    ShowTableStockPage(&word);
    return 1;
}

bool CViewCutPage::GetHostedGridPageTurn(int& mode) {
    return m_pTableWnd != nullptr && m_pTableWnd->GetGridPageTurn(mode);
}

// The table's grid comes first, then this view if it has a main region; null means there is
// nothing to click on.
CWnd* CViewCutPage::GetTradeClickTarget() {
    CWnd* grid = m_pTableWnd != nullptr ? m_pTableWnd->GetActiveGrid() : nullptr;
    if (grid != nullptr) return grid;
    return MainRegion() != nullptr ? this : nullptr;
}

// Starts from this view's record, not the report page's. A command without a page kind goes to the
// grid, 29913 to 29916 run in a grid that is already there, and the rest open the page and then
// tell its grid.
void CViewCutPage::OpenAnalysisReport(UINT id) {
    PageFrame* page = FindOpenPageView(kPageTypeReportAnalysis, TRUE);
    auto* view = page != nullptr ? dynamic_cast<CViewCutPage*>(page->GetActivePageView()) : nullptr;
    if (view == nullptr) return;
    PageInfo record = *CKxBaseView::GetPageInfo();
    const int kind = MapSystemCommandToPageKind(id);
    if (kind < 0) {
        // The report grid's own commands (29919-29921, 29935, 29936).
        if (CWnd* grid = AnalysisGridOf(view)) grid->SendMessage(WM_COMMAND, id, 0);
        return;
    }
    record.pageWord = static_cast<std::uint32_t>(kind);
    // The report's command rides in the record's third word.
    const std::int32_t command = static_cast<std::int32_t>(id);
    std::memcpy(reinterpret_cast<char*>(&record) + kReportCommandOffset, &command, sizeof command);
    CWnd* grid = AnalysisGridOf(view);
    if (id >= kFirstPhaseReport && id <= kLastPhaseReport && grid != nullptr) {
        grid->SendMessage(g_msgCompileData, id, kReportRerun);
        // The hosted table exists here, because the grid was reached through it.
        view->GetHostedTable()->OpenTablePage(record, -1, TRUE);
        return;
    }
    // The recalculation keeps the page as it is; only its frame comes forward and its grid gets
    // the message.
    if (id != kRecalculateReport) view->OpenPage(record, TRUE, TRUE, 0, 0, FALSE);
    page->GetFrameWnd()->ActivateFrame(-1);
    // The grid is looked up again, since there may have been none before OpenPage ran.
    if (CWnd* opened = AnalysisGridOf(view)) opened->SendMessage(g_msgCompileData, id, kReportOpened);
}

void CViewCutPage::OpenComparePage() {
    PageFrame* page = FindOpenPageView(kPageTypeCompare, TRUE);
    auto* view = page != nullptr ? dynamic_cast<CViewCutPage*>(page->GetActivePageView()) : nullptr;
    if (view == nullptr) return;
    PageInfo record = *CKxBaseView::GetPageInfo();
    CStockInfo* stock = GetCurrentStockInfo();
    if (stock != nullptr) record.stockCode = stock->code;
    record.pageWord = stock != nullptr && IsIndexCodeType(stock->code.marketType) ? pageword::kIndexKLine : pageword::kStockKLine;
    // The high byte of each half is kept and the low bits are forced. A parameter of 0x01020130
    // gives 0x0103 for the high half and 0x0106 for the low one, together 0x01030106.
    const std::uint32_t high = ((record.secondWord >> 16) & 0xFF03u) | 3u;
    const std::uint32_t low = (record.secondWord & 0xFF06u) | 6u;
    record.secondWord = (high << 16) | low;
    // The stocks are copied from this view first and handed over last, after the compare page has
    // opened its record and refreshed.
    StockList compared;
    if (StockList* own = GetStockList()) compared = *own;
    view->OpenPage(record, TRUE, TRUE, 0, 0, FALSE);
    view->Refresh();
    view->SetStockList(&record, &compared, 0);
    page->GetFrameWnd()->ActivateFrame(-1);
}
