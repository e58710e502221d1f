// The container's grid: made for a tab's page, shown, asked for its rows
// and handed what the page view passes on.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "foundation/PageWord.h"
#include "foundation/RunLog.h"
#include "frame/SystemCommandIds.h"
#include "grid/CGridHisBuySellOrder.h"
#include "grid/CGridReportAnalysisBase.h"
#include "grid/CGridTableReport.h"
#include "grid/CKxGridTable.h"
#include "grid/CTableBaseWnd.h"
#include "grid/GridSetup.h"
#include "grid/ReportTabItem.h"
#include "messages/RegisteredMessages.h"
#include "platform/base/CRect.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/MainFrameCaptionApi.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabItem.h"
#include "views/CoolTabNotify.h"

namespace {

// The page frame's commands for the active grid besides its page
// turning: the column chooser, taking the stock out, exporting the stocks.
constexpr UINT kGridChooseColumns = 30033;
constexpr UINT kGridColumnChooser = 27442;
constexpr UINT kGridRemoveStock = 30044;
constexpr UINT kGridExportStocks = 30064;

constexpr DWORD kGridWindowStyle = 0x50810000;
constexpr char kGridLogSource[] = "TableBaseWnd";
constexpr char kGridDeleteError[] = "删除表格错误";
constexpr char kGridDefaultScheme[] = "缺省";
constexpr char kStartPageSection[] = "启动首页";
constexpr char kStartMarketKey[] = "报价类别";
constexpr char kStartTabKey[] = "自选版块";
constexpr WORD kFirstTabMarket = 0x8100;

// The page types for which CreateGrid makes a new report grid. Another type gets a grid there only
// by reusing the active one.
bool IsReportGridPage(int pageType) {
    return pageType == pageword::kQuoteTable || pageType == 132 || pageType == 133 ||
           pageType == pageword::kRankingTable;
}

}  // namespace

// The type is read from the low 16 bits alone: a page word of 0x1000064 is type 100 and gets one
// fixed column, whatever its upper flags.
GridSetup CTableBaseWnd::GridSetupFor(const ViewParamBlock& params, const CString& scheme) {
    const int pageType = static_cast<int>(params.pageWord & 0xFFFF);
    GridSetup setup;
    setup.flags = GridSetup::kColumns;
    setup.rowCount = 1;
    setup.columnCount = 1;
    setup.fixedRowCount = 1;
    setup.fixedColumnCount = pageType >= 97 && pageType <= 104 ? 1 : 3;
    setup.schemeName = scheme;
    return setup;
}

namespace {

// The grid takes the page, its name and, when given, the key under which
// it keeps the field group it shows, and is set up with its column set,
// which the item, when given, keeps.
void ServeTab(CKxGridTable& grid, const CString& text, const CString& key, const ViewParamBlock& params,
              ReportTabItem* item) {
    // SetupGrid comes last because its set-up carries the scheme read from the grid just before.
    // An empty key leaves the grid's present key alone.
    grid.SetStockRecord(params);
    grid.SetWindowText(text);
    if (!key.IsEmpty()) grid.SetReportKey(key);
    CString scheme;
    grid.GetReportTabTitles(scheme, kGridDefaultScheme);
    if (item != nullptr) {
        item->SetColumns(scheme);
        // CreateGrid later compares this page's type with a new page's to decide whether the grid
        // can be reused.
        item->params = params;
    }
    grid.SetupGrid(CTableBaseWnd::GridSetupFor(params, scheme));
}

}  // namespace

CWnd* CTableBaseWnd::GetActiveGrid() { return m_pActiveGrid; }

// Asking also acts: the question is put by calling ClearSortState, and its non-zero answer counts
// as the key being taken.
BOOL CTableBaseWnd::ActiveGridTakesEscape() { return IsGridValid() && m_pActiveGrid->ClearSortState(0) != 0; }

// Returns 1 when the command was one of the grid's, 0 when it is unknown or there is no live grid.
// The page turn commands are looked up in their table before the fixed ones.
int CTableBaseWnd::RunGridCommand(UINT id) {
    if (!IsGridValid()) return 0;
    for (const syscmd::GridPageTurn& turn : syscmd::kGridPageTurns) {
        if (turn.command != id) continue;
        m_pActiveGrid->AutoPageTurn(turn.mode);
        return 1;
    }
    switch (id) {
    // The grid knows the column chooser under another command id, so the frame's id is translated
    // instead of passed on.
    case kGridChooseColumns: m_pActiveGrid->SendMessage(WM_COMMAND, kGridColumnChooser, 0); return 1;
    case kGridRemoveStock: m_pActiveGrid->RemoveRowStock(TRUE, nullptr); return 1;
    case kGridExportStocks: m_pActiveGrid->ExportBlock(); return 1;
    default: return 0;
    }
}

// On false the caller's mode is left untouched.
bool CTableBaseWnd::GetGridPageTurn(int& mode) {
    if (!IsGridValid()) return false;
    mode = m_pActiveGrid->GetAutoPageMode();
    return true;
}

void CTableBaseWnd::RefreshReportInfoMarks() {
    if (IsGridValid()) m_pActiveGrid->RefreshMineColumn(m_pActiveGrid->GetCurrentPageRange());
}

// The answer points to a member that the next call overwrites, so a caller that wants to keep it
// must copy it. It is the grid's page with the stock code of the current row put in.
PageInfo* CTableBaseWnd::GetActiveGridStock() {
    const CStockInfo* stock = IsGridValid() ? m_pActiveGrid->GetCurrentStock() : nullptr;
    if (stock == nullptr) return nullptr;
    m_currentStockPage = m_pActiveGrid->GetStockRecord();
    m_currentStockPage.stockCode = stock->code;
    return &m_currentStockPage;
}

// Tests only the pointer, not the window as the other methods do, so the page can still be read
// from a grid whose window is gone.
const ViewParamBlock* CTableBaseWnd::GetActiveGridParams() const {
    return m_pActiveGrid != nullptr ? &m_pActiveGrid->GetStockRecord() : nullptr;
}

void CTableBaseWnd::ToggleActiveGridBigFont() {
    if (!IsGridValid()) return;
    m_pActiveGrid->ToggleBigFont();
    m_pActiveGrid->Invalidate();
}

BOOL CTableBaseWnd::ActiveGridInBigFont() {
    return IsGridValid() && (m_pActiveGrid->GetGridFlags() & CKxGridCtrl::kBigFont) != 0;
}

BOOL CTableBaseWnd::ActiveGridHasRows() {
    // Fixed rows do not count: a grid with one row, and that one fixed, fails the test 1 > 1 and
    // has no rows.
    return IsGridValid() && m_pActiveGrid->GetRowCount() > m_pActiveGrid->GetFixedRowCount();
}

int CTableBaseWnd::ExportTable(LPCTSTR file, int kind, CWnd*) {
    return IsGridValid() ? m_pActiveGrid->GetFileExport().SaveToFile(file, kind) : 0;
}

void CTableBaseWnd::BeginPrinting(CDC* dc, CPrintInfo* info) {
    if (IsGridValid()) m_pActiveGrid->GetPrinter().OnBeginPrinting(dc, info);
}

void CTableBaseWnd::Print(CDC* dc, CPrintInfo* info) {
    if (IsGridValid()) m_pActiveGrid->GetPrinter().OnPrint(dc, info);
}

void CTableBaseWnd::EndPrinting(CDC* dc, CPrintInfo* info) {
    if (IsGridValid()) m_pActiveGrid->GetPrinter().OnEndPrinting(dc, info);
}

void CTableBaseWnd::SetGridOptions(int option, int value) {
    if (!IsGridValid()) return;
    if (m_pTabStrip->m_hWnd != nullptr) {
        m_pTabStrip->UpdateFont();
        RecalcLayout();
    }
    m_pActiveGrid->SetOptions(option, value);
}

BOOL CTableBaseWnd::ActiveGridChoosesFields() {
    // Decided by the class of the grid and not by the page type, so it also holds for classes
    // derived from the report grid.
    return IsGridValid() && dynamic_cast<CGridTableReport*>(m_pActiveGrid) != nullptr;
}

// A window passed in is judged alone and the grid is not looked at. Without one, both the pointer
// and its window handle must be good, which is the guard the forwarding methods here rely on
// before they touch the grid.
BOOL CTableBaseWnd::IsGridValid(const CWnd* window) const {
    if (window != nullptr) return ::IsWindow(window->m_hWnd);
    return m_pActiveGrid != nullptr && ::IsWindow(m_pActiveGrid->m_hWnd);
}

CKxGridTable* CTableBaseWnd::CreateGrid(const CString& text, const ViewParamBlock& params, ReportTabItem* item,
                                        UINT id, const CString& columnText) {
    // A report keeps its field group under its tab's name.
    const CString key = columnText.IsEmpty() ? text : columnText;
    const int pageType = static_cast<int>(params.pageWord & 0xFFFF);
    // Reuse depends on the page the item held so far: an item on type 132 asked for 132 again
    // keeps the active grid, while a change to 133 makes a new one. Without an item there is no
    // reuse. A reused grid keeps its window id.
    if (m_pActiveGrid != nullptr && item != nullptr && pageType == static_cast<int>(item->params.pageWord & 0xFFFF)) {
        ServeTab(*m_pActiveGrid, text, key, params, item);
        return m_pActiveGrid;
    }
    if (!IsReportGridPage(pageType)) return nullptr;
    return InstallGrid(std::make_unique<CGridTableReport>(), text, params, item, id, key);
}

// Takes ownership of the grid. The old grid goes before the new one is tried, so on failure the
// window is left with no grid at all, not with the previous one.
CKxGridTable* CTableBaseWnd::InstallGrid(std::unique_ptr<CKxGridTable> grid, const CString& text,
                                         const ViewParamBlock& params, ReportTabItem* item, UINT id,
                                         const CString& key) {
    // One grid shows at a time: the one it replaces goes.
    DestroyGrid();
    // On failure the unique_ptr still owns the grid and frees it. The empty rectangle gives the
    // window no size yet; that is left to a later layout.
    if (grid == nullptr || !grid->Create(CRect(), this, id, kGridWindowStyle)) return nullptr;
    // The window deletes its grid when it goes.
    m_pActiveGrid = grid.release();
    // Comes after Create because ServeTab sets the window text, which needs a window.
    ServeTab(*m_pActiveGrid, text, key, params, item);
    return m_pActiveGrid;
}

void CTableBaseWnd::DestroyGrid() {
    CKxGridTable* grid = m_pActiveGrid;
    // Cleared before anything is destroyed, so a message that arrives meanwhile finds IsGridValid
    // false and does not reach a dying grid.
    m_pActiveGrid = nullptr;
    if (grid == nullptr) return;
    // Items refer to the grid without owning it; a pointer left here would dangle once the grid is
    // deleted.
    for (const auto& item : m_tabItems) {
        if (item->grid == grid) item->grid = nullptr;
    }
    // The spare item is not part of m_tabItems and needs its own check.
    if (m_pSpareItem->grid == grid) m_pSpareItem->grid = nullptr;
    // Without a window nothing else would delete the object, so it is deleted by hand.
    if (!::IsWindow(grid->m_hWnd)) {
        delete grid;
        return;
    }
    // After a successful call the grid has deleted itself and must not be used again.
    if (grid->DestroyWindow()) return;
    // A calculation still reads the grid: it goes once the job stopped.
    WriteErrorLine(kLogModuleMain, kGridLogSource, __LINE__, kGridDeleteError);
    // Other grid classes have no job to wait for and simply get the second attempt.
    if (auto* analysis = dynamic_cast<CGridReportAnalysisBase*>(grid)) analysis->StopJobAndWait();
    grid->DestroyWindow();
}

// The caller must make sure there is a grid, as the pointer is not tested here. An answer of 0 or
// kUnchanged leaves the scroll bars as they are.
void CTableBaseWnd::LoadGridPage(const ViewParamBlock& params, int arg) {
    const int answer = m_pActiveGrid->ApplyPageInfo(params, arg);
    if (answer != 0 && answer != CGridTableReport::kUnchanged) m_pActiveGrid->UpdateScrollBars();
}

// The record lives on the stack, which works because SendMessage returns only after the handler is
// done; posting the message would leave a dangling pointer.
void CTableBaseWnd::SendTabChange(int index) {
    m_pTabStrip->SetCurSel(index, TRUE);
    CoolTabNotify record;
    record.code = CoolTabNotify::kClick;
    SendMessage(g_msgChangeActiveTab, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&record));
}

void CTableBaseWnd::SelectStartTab(const ViewParamBlock& params) {
    const CString options = GetOptionsFilePath();
    CString market;
    CString tab;
    IniReadString(kStartPageSection, kStartMarketKey, market, options);
    IniReadString(kStartPageSection, kStartTabKey, tab, options);
    // Both keys must be set, and the market is read as hexadecimal: the text "5900" matches market
    // type 0x5900.
    const bool startMarket = !market.IsEmpty() && !tab.IsEmpty() &&
                             std::strtoul(market.GetString(), nullptr, 16) == params.stockCode.marketType;
    if (startMarket) {
        for (int i = 0; i < m_pTabStrip->GetItemCount(); ++i) {
            // The text must match exactly, and the first such tab is taken. When none matches,
            // this loop selects nothing.
            if (m_pTabStrip->GetItemRecord(i)->text != tab) continue;
            SendTabChange(i);
            break;
        }
    }
    if (m_pTabStrip->GetItemCount() > 0 && params.stockCode.marketType == kFirstTabMarket) SendTabChange(0);
}

// Without a live grid the main frame's title is not touched either.
void CTableBaseWnd::RefreshTable(int first, int last, BOOL request, int flags) {
    (void)flags;
    if (!IsGridValid()) return;
    m_pActiveGrid->SendRequests(first, last, request, 0);
    UpdateMainFrameTitle("", FALSE);
}

LRESULT CTableBaseWnd::RelayReport(WPARAM wParam, const CommEvent* report) {
    if (!IsGridValid()) return 0;
    // The report is lent to the grid for the length of this call, and the grid's answer becomes
    // the caller's.
    return m_pActiveGrid->SendMessage(g_msgCommData, wParam, reinterpret_cast<LPARAM>(report));
}

std::string CTableBaseWnd::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    if (!IsGridValid()) return std::string();
    return m_pActiveGrid->BuildRequests(requestIndex, -1, stocks, nullptr);
}

void CTableBaseWnd::OnRankingCommand(int command) {
    if (IsGridValid()) m_pActiveGrid->OnRankingCommand(command);
}

// The cast yields null both for no grid and for a grid of another class. The caller's pastDay is
// written only when the answer is true.
bool CTableBaseWnd::ActiveGridPicksDay(bool* pastDay) {
    auto* grid = dynamic_cast<CGridHisBuySellOrder*>(m_pActiveGrid);
    if (grid == nullptr || !IsGridValid()) return false;
    if (pastDay != nullptr) *pastDay = grid->ShowsPastDay();
    return true;
}

void CTableBaseWnd::ShowTabs(BOOL show) {
    // Reduced to 0 or 1 first, since m_bShowTabs is a single byte: a true value of 256 stored
    // directly would turn into 0.
    m_bShowTabs = show ? 1 : 0;
    RecalcLayout();
}

void CTableBaseWnd::SetLinkedWindow(CWnd* window) {
    // The window is passed on and not remembered here, so a grid installed later has to be given
    // it again.
    if (IsGridValid()) m_pActiveGrid->SetLinkedWindow(window);
}

int CTableBaseWnd::LinkToTarget(BOOL check) { return IsGridValid() ? m_pActiveGrid->LinkToTarget(check) : 0; }
