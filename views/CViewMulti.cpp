/*
 * One class plays two parts here: the page that owns a splitter grid, and each chart cell inside
 * that grid, told apart by whether Grid() returns anything. The page's pane kind picks an
 * arranger, which opens the cells and, for days, periods and stocks, lists them in state shared by
 * the whole program. Requests from those cells are gathered into one sending, and answers come
 * back through the page, which hands them to the cells or splits a ranking answer among nine
 * grids. Keys pressed in a cell travel up through g_msgParent first, and come back to the cell
 * when the page declines them.
 */
#include "views/CViewMulti.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "chart/core/CChartPainter.h"
#include "chart/core/CCutBase.h"
#include "chart/core/CKxDrawObj.h"
#include "chart/core/ChartValueRange.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "chart/core/RequestDispatchApi.h"
#include "comm/AnswerReceiptApi.h"
#include "comm/CMarketTable.h"
#include "comm/MarketCategoryNames.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/PacketTypes.h"
#include "comm/StockLookup.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/PageWord.h"
#include "frame/CKxChildFrame.h"
#include "frame/ExRightRecordsApi.h"
#include "frame/CommRequestApi.h"
#include "frame/KeyboardSpiritText.h"
#include "frame/PageHistory.h"
#include "frame/SystemCommandIds.h"
#include "messages/RegisteredMessages.h"
#include "platform/core/CArchive.h"
#include "platform/core/CTime.h"
#include "platform/core/CArchiveException.h"
#include "platform/base/CRect.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/net/CommEvent.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageKindApi.h"
#include "shell/ST_SplitterWnd.h"
#include "views/RankingGrid.h"

// Cells are built from this runtime class: BuildPaneGrid gets RUNTIME_CLASS(CViewMulti), so the
// class has to stay creatable without constructor arguments.
IMPLEMENT_DYNCREATE(CViewMulti, CViewCutPage)
REGISTER_PAGE_KIND(CViewMulti, .frameType = kPageTypeMulti, .menuBar = 26020, .popupMenu = 26020,
                   .templates = {kPageTypeMulti}, .namedInPageFiles = true);

// The ex-rights range reaches OnExRightsCommand for every id between its ends, so the handler
// itself turns away the ids it doesn't know.
BEGIN_MESSAGE_MAP(CViewMulti, CViewCutPage)
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_TIMER()
    JS_WM_ENTRY(WM_SIZE, Size, void (ThisClass::*)(UINT, int, int), OnSizeLayout)
    ON_WM_ERASEBKGND()
    ON_REGISTERED_MESSAGE(g_msgParent, &CViewMulti::OnParentKey)
    ON_COMMAND_RANGE(syscmd::kExRightsForward, syscmd::kExRightsCycle, &CViewMulti::OnExRightsCommand)
END_MESSAGE_MAP()

namespace {

// The grid commands of the multi-chart pages.
constexpr UINT kMultiRankingCommand = 27331;
// Page types and period words the cells open.
constexpr std::uint32_t kMultiEveryCellPage = 132;
// The second word of a trend cell in both the days page and the stocks page.
constexpr std::uint32_t kMultiTrendPeriod = 48;
// This is 48 (0x30) with bit 0x20000 set: the word of the first cell of a periods page, which
// shows the trend while the cells after it show K lines.
constexpr std::uint32_t kMultiPeriodsFirstWord = 0x20030;
// Joined to the period number of a K-line cell on the periods page: period 2 gives 0x10002.
constexpr std::uint32_t kMultiPeriodFlag = 0x10000;
constexpr std::uint32_t kMultiStockKLineFlag = 0x20000;
constexpr int kMultiFirstPeriod = 2;
// Stands in when a stocks page is opened with a K-line period of 0 or above kMultiLastPeriod.
constexpr int kMultiDayPeriod = 6;
constexpr int kMultiLastPeriod = 9;
constexpr int kMultiDayAxisTextMode = 2;
// The ranking answer and the A-share ranking market.
constexpr WORD kMultiAShareMarket = 0x1141;
// Used for the closing time alone; the market actually ranked is kept in m_wRankingMarket.
constexpr WORD kMultiShareMarket = 0x1100;
constexpr WORD kMultiTotalAmountKind = 0x100;
// The quick rankings' period (minutes) asked for where the request names
// its stored ranking.
constexpr std::size_t kMultiRankingPeriodAt = rankinglayout::kRequestAt + offsetof(RankingRequest, file);
// Kept as int, like the record size, so that the length sums mix with the signed packet length
// without conversions.
constexpr int kRankingHeaderSize = static_cast<int>(rankinglayout::kRecordsAt);
constexpr int kRankingRecordSize = sizeof(RankingRecord);
// The technical-analysis page, which F3 to F5 of one stock's cells reach.
constexpr int kMultiChartPageType = -1;
// A key handed up by a cell.
constexpr UINT kMultiCellKeyKind = WM_KEYDOWN;
constexpr UINT kMultiSpiritLetter = 'y';
// The title of a stock's several days.
constexpr char kMultiDaysTitle[] = "--多日分时走势图";
constexpr int kMultiTitleFontItem = 2004;
constexpr int kMultiTitleColourItem = 6;

// Ties a grid position to one bit of the answer's kinds word. The bits must stay distinct, because
// SplitRankingAnswer finds the grid of a block by comparing them. minutesTitle is set just for the
// two rankings whose title depends on the number of minutes in the answer.
struct RankingEntry {
    const char* title;
    const char* minutesTitle;
    WORD kind;
};

// The nine ranking cells, by cell.
constexpr std::array<RankingEntry, CViewMulti::kRankingCells> kRankingEntries{{
    {"今日涨幅排名", nullptr, 0x001},
    {"快速涨幅排名", "%d分钟涨幅排名", 0x004},
    {"今日委比前几名", nullptr, 0x010},
    {"今日跌幅排名", nullptr, 0x002},
    {"快速跌幅排名", "%d分钟跌幅排名", 0x008},
    {"今日委比后几名", nullptr, 0x020},
    {"今日震幅排名", nullptr, 0x040},
    {"今日量比排名", nullptr, 0x080},
    {"今日总金额排名", nullptr, 0x100},
}};

// What all multi-chart pages share: one set for the program.
struct MultiShared {
    // The cells in pane order, as plain pointers that own nothing. Ranking pages and every-cell
    // pages don't enter theirs here.
    std::vector<CViewMulti*> cells;
    std::array<CString, CViewMulti::kRankingCells> titles;
    // Window handles rather than pointers, so that a grid destroyed in the meantime is noticed
    // with IsWindow before it is used.
    std::array<HWND, CViewMulti::kRankingCells> grids{};
    // 0 means that no timer runs; a new one is started in that state alone.
    UINT_PTR timer = 0;
    // A timer can be killed only through the window it was set on, and the page doing so may be a
    // different one, so the window is remembered with it.
    HWND timerWindow;
};

// The titles are filled on first use, so GetRankingTitle has the fixed names to give before an
// answer has arrived.
MultiShared& Shared() {
    static MultiShared shared = [] {
        MultiShared made;
        for (int cell = 0; cell < CViewMulti::kRankingCells; ++cell) made.titles[cell] = kRankingEntries[cell].title;
        return made;
    }();
    return shared;
}

// The minute of the day the share market (0x1100) closes: its first
// sub-market's last trading period; 0 without its table.
int ShareMarketCloseMinute() {
    CMarketTable* table = GetMarketTable(kMultiShareMarket);
    if (table == nullptr) return 0;
    int close = 0;
    // Each positive close overwrites the one before it, so the last filled period wins: closes of
    // 690, 900, 0 and 0 give 900, which is 15:00.
    for (const TradingPeriod& period : table->marketImage.subMarkets[0].tradingPeriods) {
        if (period.close > 0) close = period.close;
    }
    return close;
}

// Counted from midnight in local time, the same scale as the trading periods: 14:30 is 870.
int CurrentMinute() {
    const CTime now = CTime::GetCurrentTime();
    return now.GetHour() * 60 + now.GetMinute();
}

void KillRankingTimer() {
    MultiShared& shared = Shared();
    if (shared.timer == 0) return;
    // The id is cleared below even when the window has gone, since Windows drops a window's timers
    // with it and a stale id would keep a new timer from starting.
    if (::IsWindow(shared.timerWindow)) ::KillTimer(shared.timerWindow, shared.timer);
    shared.timer = 0;
}

// The 52 bytes of a stock record as pages store it: the code at byte 4.
std::array<BYTE, CViewMulti::kStockRecordSize> StockRecordBytes(const CStockInfo& stock) {
    // Zeroed first, so the four leading bytes and any bytes after the last field are stored as 0.
    // The fields are copied one at a time, which keeps the stored layout apart from that of
    // CStockInfo; their order must match ReadStockRecord.
    std::array<BYTE, CViewMulti::kStockRecordSize> bytes{};
    BYTE* at = bytes.data() + 4;
    std::memcpy(at, &stock.code, sizeof stock.code);
    at += sizeof stock.code;
    std::memcpy(at, stock.name, sizeof stock.name);
    at += sizeof stock.name;
    std::memcpy(at, stock.initials, sizeof stock.initials);
    at += sizeof stock.initials;
    std::memcpy(at, &stock.referencePrice, sizeof stock.referencePrice);
    at += sizeof stock.referencePrice;
    std::memcpy(at, &stock.extraValue, sizeof stock.extraValue);
    return bytes;
}

// The mirror of StockRecordBytes: same order, same sizes, and the four leading bytes are skipped.
// A field added to one must be added to the other, or the fields after it are read from the wrong
// place.
void ReadStockRecord(const std::array<BYTE, CViewMulti::kStockRecordSize>& bytes, CStockInfo& stock) {
    const BYTE* at = bytes.data() + 4;
    std::memcpy(&stock.code, at, sizeof stock.code);
    at += sizeof stock.code;
    std::memcpy(stock.name, at, sizeof stock.name);
    at += sizeof stock.name;
    std::memcpy(stock.initials, at, sizeof stock.initials);
    at += sizeof stock.initials;
    std::memcpy(&stock.referencePrice, at, sizeof stock.referencePrice);
    at += sizeof stock.referencePrice;
    std::memcpy(&stock.extraValue, at, sizeof stock.extraValue);
}

}  // namespace

CViewMulti::CViewMulti() = default;

// The shared list holds plain pointers, so a view takes itself out before it dies. A view that was
// never listed changes nothing.
CViewMulti::~CViewMulti() { std::erase(Shared().cells, this); }

// This is the live list, not a copy. Code that shows stocks or opens pages while walking it should
// copy it first, as the loops below do.
const std::vector<CViewMulti*>& CViewMulti::GetCells() { return Shared().cells; }

CString CViewMulti::GetRankingTitle(int cell) {
    return cell >= 0 && cell < kRankingCells ? Shared().titles[static_cast<std::size_t>(cell)] : CString();
}

UINT_PTR CViewMulti::GetRankingTimer() { return Shared().timer; }

// Null for a cell and for a page whose grid isn't built yet; most methods below use that to choose
// between the page's part and the cell's.
ST_SplitterWnd* CViewMulti::Grid() const { return dynamic_cast<ST_SplitterWnd*>(GetPaneGrid()); }

// Two steps up, from the cell to the splitter and from there to the page. Null when either parent
// is missing or the outer window is not a multi-chart page.
CViewMulti* CViewMulti::ParentPage() {
    CWnd* splitter = GetParent();
    CWnd* page = splitter != nullptr ? splitter->GetParent() : nullptr;
    return dynamic_cast<CViewMulti*>(page);
}

// Panes are numbered row by row: with three columns, index 4 is row 1, column 1. The loops over
// cells end at the first null, so a pane of another class, such as a ranking grid, ends them as
// well.
CViewMulti* CViewMulti::CellAt(int index) const {
    ST_SplitterWnd* grid = Grid();
    if (grid == nullptr || grid->GetColumnCount() == 0) return nullptr;
    return dynamic_cast<CViewMulti*>(grid->GetPane(index / grid->GetColumnCount(), index % grid->GetColumnCount()));
}

int CViewMulti::OnCompileUpdate(WPARAM code, LPARAM data) {
    const int result = CViewCutPage::OnCompileUpdate(code, data);
    // The call goes one level down: a cell has no grid, so its own CellAt(0) is null and its loop
    // doesn't run. The base's result is the one returned.
    for (int index = 0; CViewMulti* cell = CellAt(index); ++index) cell->OnCompileUpdate(code, data);
    return result;
}

CString CViewMulti::GetViewTitle() {
    if (HasPaneKind(kModeRanking)) {
        if (m_wRankingMarket == kMultiAShareMarket) return CString("A股") + "综合排名";
        return GetCategoryName(CKxBaseView::GetPageInfo()) + "综合排名";
    }
    if (HasPaneKind(kModeStocks)) return "多股票组合";
    if (HasPaneKind(kModePeriods)) return "多周期组合";
    if (HasPaneKind(kModeDays)) return "多分时组合";
    return "多图组合";
}

// Called from OnDestroy. Emptying the shared list deletes no view, it only stops later requests
// and answers from going to cells of a page being closed.
void CViewMulti::StopMultiPage() {
    if (HasPaneKind(kModeRanking | kModeEveryCell)) {
        KillRankingTimer();
        return;
    }
    Shared().cells.clear();
    m_nFirstIndex = 0;
}

int CViewMulti::ArrangePanes(UINT command, LPARAM argument, UINT again, LPARAM extra) {
    (void)again;
    // Both LPARAMs carry pointers to the caller's data, which must live until this call returns;
    // the stock list is copied into m_stocks and the pointer is not kept.
    return ArrangeCells(command, reinterpret_cast<const PageInfo*>(argument), reinterpret_cast<const StockList*>(extra));
}

int CViewMulti::ArrangeCells(UINT command, const PageInfo* record, const StockList* stocks) {
    (void)command;
    // The grid has to be built before its cells can be arranged, and the arrangers use Grid()
    // without testing it again.
    if (record == nullptr || Grid() == nullptr) return 0;
    SetPageInfo(*record);
    // Stays true for the kinds whose arranger needs no stocks; the other three report false when
    // they find none, and the page is then left without layout or request.
    bool arranged = true;
    if (HasPaneKind(kModeRanking)) {
        ArrangeRanking(*record);
    } else if (HasPaneKind(kModeEveryCell)) {
        ArrangeEveryCell(*record);
    } else if (HasPaneKind(kModeDays)) {
        arranged = ArrangeDays(*record, stocks);
    } else if (HasPaneKind(kModePeriods)) {
        arranged = ArrangePeriods(*record, stocks);
    } else if (HasPaneKind(kModeStocks)) {
        arranged = ArrangeStocks(*record, stocks);
    }
    if (!arranged) return 0;
    // The panes get their sizes before the regions are laid out and redrawn, and the data is asked
    // for last, when the cells know what they show.
    EqualCells();
    LayoutRegions(CRect(), -1);
    ::RedrawWindow(Grid()->m_hWnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_ALLCHILDREN);
    if (!HasPaneKind(kModeEveryCell)) Refresh();
    if (!HasPaneKind(kModeDays)) UpdateFrameTitle();
    return 1;
}

void CViewMulti::OpenCell(const PageInfo& record) {
    OpenPage(record, TRUE, FALSE, 0, 0, FALSE);
    CViewCutPage::LayoutRegions(CRect(), -1);
}

// Called with the first cell of an arrangement, so keys and commands go there. Does nothing when
// the view is not inside a child frame.
void CViewMulti::MakeFocusAndActive(CViewCutPage* cell) {
    CKxChildFrame* frame = GetParentChildFrame();
    if (frame == nullptr || cell == nullptr) return;
    frame->SetFocusView(cell);
    frame->SetActiveView(cell);
}

void CViewMulti::ArrangeRanking(const PageInfo& record) {
    m_wRankingMarket = record.stockCode.marketType;
    m_stocks.clear();
    // State 1 means that the first answer is still awaited. It lets the refresh timer start once
    // even outside trading hours; SplitRankingAnswer moves on to 2.
    m_nAnswerState = 1;
    // The ranking grids are the panes the grid was built of.
    ST_SplitterWnd* grid = Grid();
    for (int cell = 0; cell < kRankingCells; ++cell) {
        CWnd* pane = grid->GetColumnCount() > 0
                         ? grid->GetPane(cell / grid->GetColumnCount(), cell % grid->GetColumnCount())
                         : nullptr;
        // A missing pane stores a null handle, which overwrites the grid of a page shown earlier
        // so that no ranking is handed to it.
        Shared().grids[static_cast<std::size_t>(cell)] = pane != nullptr ? pane->m_hWnd : HWND();
        if (auto* ranking = dynamic_cast<RankingGrid*>(pane)) ranking->BindRanking(cell, kRankingEntries[static_cast<std::size_t>(cell)].kind);
    }
    // The page stays the frame's active view, so its commands (返回) reach
    // it, while its first block takes the keys.
    CKxChildFrame* frame = GetParentChildFrame();
    if (frame == nullptr) return;
    frame->SetActiveView(this, FALSE);
    frame->SetFocusView(grid->GetPane(0, 0));
}

void CViewMulti::ArrangeEveryCell(const PageInfo& record) {
    m_stocks.clear();
    PageInfo cellRecord = record;
    // Only the page word is replaced; the stock and the second word go to the cells as they came.
    cellRecord.pageWord = kMultiEveryCellPage;
    for (int index = 0; CViewMulti* cell = CellAt(index); ++index) {
        cell->OpenCell(cellRecord);
        if (index == 0) MakeFocusAndActive(cell);
    }
}

int CViewMulti::CreatePane256(const PageInfo& page) {
    // A cell already inside a multi-chart page refuses to build a grid of its own, so grids don't
    // nest.
    if (Grid() == nullptr && ParentPage() != nullptr) return 0;
    // BuildPaneGrid takes the record as an address in an LPARAM; this local copy stays unchanged
    // and valid for the whole build.
    const PageInfo record = page;
    BuildPaneGrid(RUNTIME_CLASS(CViewMulti), kPageTypeMulti, reinterpret_cast<LPARAM>(&record), 0);
    return 1;
}

bool CViewMulti::TakeStockList(const PageInfo& record, const StockList* stocks) {
    m_stocks.clear();
    // A list handed in wins over the market's table, and its order becomes the paging order.
    if (stocks != nullptr && !stocks->empty()) {
        m_stocks = *stocks;
        return true;
    }
    // The stocks of the record's sub-market, all of its market without one.
    const WORD market = record.stockCode.marketType;
    // A market whose low four bits are 0 stands for all its sub-markets: 0x1100 takes each stock
    // of the table, while 0x1101 takes those whose market type is exactly 0x1101.
    const bool subMarket = (market & 0x000F) != 0;
    CMarketTable* table = GetMarketTable(market);
    for (int position = 0; table != nullptr && position < table->GetStockCount(); ++position) {
        CStockInfo* stock = table->GetStock(position);
        // Table places without a stock or without a code are passed over, so the arrangers can use
        // each entry of m_stocks unchecked.
        if (stock == nullptr || stock->code.CodeView().empty()) continue;
        if (!subMarket || stock->code.marketType == market) m_stocks.push_back(stock);
    }
    return !m_stocks.empty();
}

void CViewMulti::TakeFirstStockUnlessKnown(PageInfo& record) const {
    // The record's stock is kept when it can be found at all, even if it is not in m_stocks.
    if (!m_stocks.empty() && FindStockByCode(&record.stockCode, FALSE) == nullptr) record.stockCode = m_stocks.front()->code;
}

bool CViewMulti::ArrangeDays(PageInfo record, const StockList* stocks) {
    // The list is emptied before the stocks are known, so a page that finds none also leaves no
    // cells of an earlier arrangement behind.
    Shared().cells.clear();
    m_nFirstIndex = 0;
    if (!TakeStockList(record, stocks)) return false;
    TakeFirstStockUnlessKnown(record);
    record.pageWord = pageword::kTrend;
    record.secondWord = kMultiTrendPeriod;
    SetPageInfo(record);
    ST_SplitterWnd* grid = Grid();
    const int rows = grid->GetRowCount();
    const int columns = grid->GetColumnCount();
    for (int index = 0; CViewMulti* cell = CellAt(index); ++index) {
        cell->OpenCell(record);
        if (index == 0) MakeFocusAndActive(cell);
        const int row = index / columns;
        const int column = index % columns;
        // The region is there to be styled only after OpenCell has opened the cell's page, so this
        // can't move above it.
        if (auto* region = dynamic_cast<CCutBase*>(cell->GetCurrentRegion())) {
            region->AddStyle(CCutStockTrend::kStyleMultiDay);
            // The price axes are drawn at the outer edges of the grid alone. With a single column
            // this first case applies, and the cell keeps its left axis.
            if (column == 0) {
                region->SetPainterFlags(CChartPainter::kLeftAxis, CChartPainter::kRightAxis);
            } else if (column == columns - 1) {
                region->SetPainterFlags(CChartPainter::kRightAxis, CChartPainter::kLeftAxis);
            } else {
                region->SetPainterFlags(0, CChartPainter::kLeftAxis | CChartPainter::kRightAxis);
            }
        }
        // The last cell shows today, the others the days before it.
        const int day = (row - rows) * columns + column + 1;
        auto* trend = dynamic_cast<CCutStockTrend*>(cell->GetCurrentRegion());
        // With two rows of three columns the first cell gets (0 - 2) * 3 + 0 + 1 = -5 and the last
        // gets 0. The cell with 0 stays on the live day and takes no day record.
        if (trend != nullptr && day < 0) {
            TrendDayRecord record{};
            record.date = day;
            trend->AddStyle(CKxBase::kStyleHistory);
            trend->SetDayRecord(&record);
        }
        // The page's title band names the stock once: the days' own price
        // titles stay empty.
        if (trend != nullptr) trend->SetAxisTextMode(kMultiDayAxisTextMode);
        Shared().cells.push_back(cell);
    }
    return true;
}

bool CViewMulti::ArrangePeriods(PageInfo record, const StockList* stocks) {
    Shared().cells.clear();
    m_nFirstIndex = 0;
    if (!TakeStockList(record, stocks)) return false;
    TakeFirstStockUnlessKnown(record);
    record.pageWord = pageword::kTrend;
    record.secondWord = kMultiPeriodsFirstWord;
    SetPageInfo(record);
    int period = kMultiFirstPeriod;
    for (int index = 0; CViewMulti* cell = CellAt(index); ++index) {
        if (index == 0) {
            cell->OpenCell(record);
            MakeFocusAndActive(cell);
            // The page's own record was set above and stays a trend; from here the local record is
            // reused to open the remaining cells as K lines.
            record.pageWord = pageword::kStockKLine;
        } else {
            // The number is used before it is stepped on, so the second cell shows period 2 and
            // the third whatever NextPeriod gives after it.
            record.secondWord = static_cast<std::uint32_t>(period) | kMultiPeriodFlag;
            cell->OpenCell(record);
            period = NextPeriod(period);
        }
        Shared().cells.push_back(cell);
    }
    return true;
}

bool CViewMulti::ArrangeStocks(PageInfo record, const StockList* stocks) {
    Shared().cells.clear();
    m_nFirstIndex = 0;
    if (!TakeStockList(record, stocks)) return false;
    // An empty or unlisted code leaves m_nFirstIndex at 0, so the page starts with the first stock
    // of the list.
    if (!record.stockCode.CodeView().empty()) {
        for (std::size_t position = 0; position < m_stocks.size(); ++position) {
            const StockCode& code = m_stocks[position]->code;
            // Both market and code must match, because the same code can stand for different
            // stocks in different markets.
            if (code.marketType != record.stockCode.marketType || code.CodeView() != record.stockCode.CodeView()) {
                continue;
            }
            m_nFirstIndex = static_cast<int>(position);
            // Kept for Serialize, which stores this stock with the page.
            m_pageStock.Copy(m_stocks[position]);
            break;
        }
    }
    const std::uint32_t type = record.pageWord & 0xFFFF;
    if (type == pageword::kStockKLine || type == pageword::kIndexKLine) {
        std::uint32_t period = record.secondWord & 0xFF;
        // The low byte alone is the period. 0x10007 keeps 7 and becomes 0x20007, while a trend's
        // 48 is above 9, so the day period 6 is used and gives 0x20006.
        if (period == 0 || period > kMultiLastPeriod) period = kMultiDayPeriod;
        record.secondWord = period | kMultiStockKLineFlag;
    } else {
        record.pageWord = pageword::kTrend;
        record.secondWord = kMultiTrendPeriod;
    }
    SetPageInfo(record);
    const int count = static_cast<int>(m_stocks.size());
    // Bounded by the stock count, so no stock is shown twice: cells beyond the last stock are
    // neither opened nor listed, and paging doesn't reach them.
    for (int index = 0; index < count; ++index) {
        CViewMulti* cell = CellAt(index);
        if (cell == nullptr) break;
        // The list wraps around: starting at 8 of 10 stocks, the cells show positions 8, 9, 0, 1
        // and so on.
        record.stockCode = m_stocks[static_cast<std::size_t>((m_nFirstIndex + index) % count)]->code;
        cell->OpenCell(record);
        if (index == 0) MakeFocusAndActive(cell);
        Shared().cells.push_back(cell);
    }
    return true;
}

void CViewMulti::ShareDayScale() {
    // Each day keeps its own previous close in the middle; all reach as
    // far from it, relatively, as the widest day does.
    std::vector<CDrawTStockTrend*> figures;
    double widest = 0;
    for (CViewMulti* cell : Shared().cells) {
        auto* trend = dynamic_cast<CCutStockTrend*>(cell->GetCurrentRegion());
        CDrawTStockTrend* figure = trend != nullptr ? trend->GetPriceFigure() : nullptr;
        ChartValueRange range;
        // FALSE reads the figure's range and TRUE, below, writes it. Cells without a figure or
        // without positive values are left out, which also keeps the divisions below from dividing
        // by 0.
        if (figure == nullptr || !figure->TransferAxisRange(&range, FALSE) || range.first <= 0 || range.second <= 0) {
            continue;
        }
        widest = std::max(widest, static_cast<double>(range.first) / range.second);
        figures.push_back(figure);
    }
    for (CDrawTStockTrend* figure : figures) {
        ChartValueRange range;
        figure->TransferAxisRange(&range, FALSE);
        // range.first is the reach and range.second the middle. If one day reaches 50 around 1000,
        // widest is 0.05, and a day reaching 40 around 2000 is stretched to 100.
        const auto deviation = static_cast<int>(widest * range.second + 0.5);
        // Ranges are only ever widened; the widest day itself stops here unchanged.
        if (deviation <= range.first) continue;
        // The value is scaled by the old reach, so this must come before range.first is
        // overwritten.
        range.value = range.value * deviation / range.first;
        range.first = deviation;
        range.second = CDrawTStockTrend::kKeepValue;
        figure->TransferAxisRange(&range, TRUE);
    }
}

void CViewMulti::EqualCells() {
    ST_SplitterWnd* grid = Grid();
    CRect client;
    GetClientRect(&client);
    const int rows = grid->GetRowCount();
    const int columns = grid->GetColumnCount();
    // Whole-number division leaves a few pixels over: a width of 1000 in three columns gives 333
    // each. A minimum of 0 lets the panes shrink with the window.
    for (int row = 0; row < rows; ++row) grid->SetRowInfo(row, client.Height() / rows, 0);
    for (int column = 0; column < columns; ++column) grid->SetColumnInfo(column, client.Width() / columns, 0);
    // The sizes set above move the panes only when the splitter lays itself out again.
    grid->RecalcLayout();
}

void CViewMulti::LayoutRegions(const RECT& rect, int code) {
    ST_SplitterWnd* grid = Grid();
    // Without a live grid the call is about a cell's own regions and goes to the base with its
    // arguments. A page with a grid ignores both arguments and fills its client area.
    if (grid == nullptr || !::IsWindow(grid->m_hWnd)) {
        CViewCutPage::LayoutRegions(rect, code);
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The height was measured by DrawBackground when it last drew the title; the grid starts below
    // that band so the title isn't covered.
    if (HasPaneKind(kModeDays)) client.top += m_titleSize.cy;
    grid->MoveWindow(&client);
    EqualCells();
}

void CViewMulti::Refresh() {
    // A cell passes the call up to its page, so that all cells are asked for in one sending.
    // Testing the page's grid first keeps a page without one from sending the call round again.
    if (Grid() == nullptr) {
        CViewMulti* page = ParentPage();
        if (page != nullptr && page->Grid() != nullptr) {
            page->Refresh();
        } else {
            CViewCutPage::Refresh();
        }
        return;
    }
    // Set while several cells change one after another; their refreshes are dropped here, and the
    // code that set it calls Refresh once at the end.
    if (m_bHoldingRequests) return;
    if (HasPaneKind(kModeRanking)) {
        SendRankingRequest();
        return;
    }
    if (!HasPaneKind(kModeStocks | kModeDays | kModePeriods)) {
        CViewCutPage::Refresh();
        m_nAnswerState = 1;
        return;
    }
    SendCellsRequests();
}

void CViewMulti::RequestPageAgain() {
    CViewMulti* page = Grid() != nullptr ? this : ParentPage();
    if (page != nullptr && page->Grid() != nullptr) {
        page->Refresh();
    } else {
        CViewCutPage::RequestPageAgain();
    }
}

int CViewMulti::SendCellsRequests() {
    RequestList list;
    // One request index covers the packets of all cells, which append them to the same list.
    list.requestIndex = NextRequestIndex(1);
    for (CViewMulti* cell : Shared().cells) {
        cell->AddPageRequests(&list);
        // The base is named on purpose: this class's Refresh would pass from the cell to the page
        // and come straight back here.
        cell->CViewCutPage::Refresh();
    }
    list.flags = kSendAlsoOffline | kRequestSendNow;
    if (!list.packets.empty()) SendRequestPackets(list);
    return static_cast<int>(list.packets.size());
}

LRESULT CViewMulti::OnCommData(WPARAM wParam, LPARAM lParam) {
    const auto* event = reinterpret_cast<const CommEvent*>(lParam);
    if (!HasPaneKind(kModeRanking)) {
        if (Grid() == nullptr) {
            // The frame may hand its answers to its active view, a cell:
            // the page gives them to all its cells.
            CViewMulti* page = ParentPage();
            // The answer goes up just once: the page has a grid, so there the call takes the path
            // below.
            if (page != nullptr && page->Grid() != nullptr) return page->OnCommData(wParam, lParam);
            return CViewCutPage::OnCommData(wParam, lParam);
        }
        // A cell may go while it takes the answer: walk a copy.
        const std::vector<CViewMulti*> cells = Shared().cells;
        for (CViewMulti* cell : cells) {
            // A cell that went away during an earlier delivery is no longer in the shared list;
            // the copied pointer is compared, not followed, until that is known.
            if (std::find(Shared().cells.begin(), Shared().cells.end(), cell) != Shared().cells.end()) {
                cell->CViewCutPage::DeliverAnswer(0, event);
            }
        }
        // Runs after the loop because the common scale depends on the new range of every day.
        if (HasPaneKind(kModeDays)) ShareDayScale();
        return 0;
    }
    const auto packet = ReceivedAnswer(event, false);
    if (!packet || packet->Type() != kPacketRanking81) return 0;
    auto* active = dynamic_cast<CKxChildFrame*>(GetActiveChildFrame());
    // An offline answer still fills the grids, but it is not live and so starts no refresh timer.
    SplitRankingAnswer(packet->Data(), static_cast<int>(packet->Length()), active != nullptr && !active->IsOfflineAnswer(event));
    return 0;
}

// The base's result is dropped; the caller gets 0 whatever the base did with the answer.
LRESULT CViewMulti::DeliverAnswer(WPARAM wParam, const CommEvent* event) {
    CViewCutPage::DeliverAnswer(wParam, event);
    return 0;
}

int CViewMulti::SplitRankingAnswer(const BYTE* data, int length, bool liveAnswer) {
    const PacketReader answer(data, length);
    // The kinds, count and minutes are read from the header, so it has to be complete before the
    // first Get.
    if (!answer.Holds(0, rankinglayout::kRecordsAt)) return 0;
    const WORD kinds = answer.Get<WORD>(rankinglayout::kKindsAt);
    const int count = answer.Get<WORD>(rankinglayout::kCountAt);
    if (kinds == 0) return 0;
    // An answer shorter than its kinds' records is dropped whole.
    const long needed = kRankingHeaderSize + static_cast<long>(std::popcount(kinds)) * count * kRankingRecordSize;
    // Three kinds with a count of 10 need the header and 30 records. With this checked, the block
    // copies below stay inside the data.
    if (needed > length) return 0;
    const int minutes = answer.Get<WORD>(rankinglayout::kMinutesAt);
    MultiShared& shared = Shared();
    for (int cell = 0; cell < kRankingCells; ++cell) {
        const RankingEntry& entry = kRankingEntries[static_cast<std::size_t>(cell)];
        if (entry.minutesTitle == nullptr) continue;
        CString title = entry.title;
        // An answer with 0 minutes puts the fixed title back, replacing one made for an earlier
        // period.
        if (minutes != 0) title.Format(entry.minutesTitle, minutes);
        shared.titles[static_cast<std::size_t>(cell)] = title;
    }
    const int block = count * kRankingRecordSize;
    int taken = 0;
    // The blocks follow each other in ascending bit order and only for the bits set. With kinds
    // 0x005, bit 1 owns the first block and bit 4 the second, which is why taken counts blocks and
    // not bits.
    for (WORD bit = 1; bit <= 0x100; bit = static_cast<WORD>(bit << 1)) {
        if ((kinds & bit) == 0) continue;
        PacketWriter writer;
        writer.Reserve(static_cast<std::size_t>(kRankingHeaderSize + block));
        writer.Bytes(answer.Bytes(0, rankinglayout::kRecordsAt));
        // The copied header still names all the kinds; overwriting the word makes the part read as
        // a complete answer of one ranking.
        writer.Put(rankinglayout::kKindsAt, bit);
        writer.Bytes(answer.Bytes(rankinglayout::kRecordsAt + static_cast<std::size_t>(taken) * block, block));
        const std::string& bytes = writer.Data();
        const std::vector<BYTE> part(bytes.begin(), bytes.end());
        ++taken;
        for (int cell = 0; cell < kRankingCells; ++cell) {
            if (kRankingEntries[static_cast<std::size_t>(cell)].kind == bit) HandRankingPart(cell, part);
        }
    }
    // Live rankings refresh themselves: after the first answer only while
    // the share market trades.
    const bool due = m_nAnswerState == 1 || CurrentMinute() < ShareMarketCloseMinute();
    // One answer at most starts the timer: the one that carries the total-amount ranking, and only
    // while none is running.
    if ((kinds & kMultiTotalAmountKind) != 0 && liveAnswer && due && shared.timer == 0) {
        shared.timerWindow = m_hWnd;
        // The view's address serves as the timer id, and the returned id is what OnTimer compares.
        shared.timer = SetTimer(reinterpret_cast<UINT_PTR>(this), kRankingRefreshMs, nullptr);
    }
    m_nAnswerState = 2;
    return taken;
}

RankingGrid* CViewMulti::RankingGridAt(int cell) {
    if (cell < 0 || cell >= kRankingCells) return nullptr;
    const HWND grid = Shared().grids[static_cast<std::size_t>(cell)];
    // The handle is tested first, then looked up among the windows that have a lasting object; a
    // closed grid gives null, and its part of the answer is dropped.
    return ::IsWindow(grid) ? dynamic_cast<RankingGrid*>(CWnd::FromHandlePermanent(grid)) : nullptr;
}

void CViewMulti::HandRankingPart(int cell, const std::vector<BYTE>& part) {
    if (RankingGrid* grid = RankingGridAt(cell)) grid->OnRankingData(part.data(), static_cast<int>(part.size()));
}

int CViewMulti::SendRankingRequest() {
    // One request asks for all nine rankings; the first bound grid makes it.
    RequestList list;
    list.requestIndex = NextRequestIndex(1);
    // Stops with the first packet made. A cell whose grid is gone gives an empty string, fails the
    // length test below, and the next cell is tried.
    for (int cell = 0; cell < kRankingCells && list.packets.empty(); ++cell) {
        RankingGrid* grid = RankingGridAt(cell);
        std::string packet = grid != nullptr ? grid->BuildRankingRequest(static_cast<BYTE>(list.requestIndex), m_wRankingMarket)
                                             : std::string();
        // A packet too short to hold the period word can't be patched, so it is passed over.
        if (packet.size() < kMultiRankingPeriodAt + sizeof(WORD)) continue;
        // The second-lowest byte of the page's second word: 0x0540 asks for 5 minutes.
        const WORD period = static_cast<WORD>((CKxBaseView::GetPageInfo()->secondWord >> 8) & 0xFF);
        PacketWriter request;
        request.Bytes(packet);
        request.Put(kMultiRankingPeriodAt, period);
        packet = request.Take();
        // Copied rather than moved: GCC 12 warns of the short-string copy
        // of a move it cannot rule out for a string of known length.
        list.packets.push_back(packet);
    }
    if (list.packets.empty()) return 0;
    list.flags = kSendAlsoOffline | kRequestSendNow;
    SendRequestPackets(list);
    return 1;
}

void CViewMulti::OnTimer(UINT_PTR nIDEvent) {
    MultiShared& shared = Shared();
    // The test for 0 keeps an event with id 0 from matching while no ranking timer runs.
    if (nIDEvent != shared.timer || shared.timer == 0) {
        CViewCutPage::OnTimer(nIDEvent);
        return;
    }
    CKxChildFrame* frame = GetParentChildFrame();
    // The timer is left running here, so a page in the background skips the turn and tries again
    // at the next tick.
    if (frame == nullptr || static_cast<PageFrame*>(frame) != GetActiveChildFrame() || !HasPaneKind(kModeRanking)) {
        return;
    }
    // The timer serves for one request: it is stopped before asking, and the answer starts the
    // next one if the market still trades. A slow answer therefore can't pile up requests.
    KillRankingTimer();
    Refresh();
}

void CViewMulti::OnSizeLayout(UINT nType, int cx, int cy) {
    CViewCutPage::OnSizeLayout(nType, cx, cy);
    if (!HasPaneKind(kModeRanking) || Grid() == nullptr) return;
    CKxChildFrame* frame = GetParentChildFrame();
    if (frame == nullptr || static_cast<PageFrame*>(frame) != GetActiveChildFrame()) {
        // Forgets the earlier size, so the first one after the frame becomes active again only
        // sets the mark and the second asks for data.
        m_nRefreshOnSize = 0;
        return;
    }
    // The first size after one while another frame was active asks for
    // nothing.
    if (m_nRefreshOnSize != 0) {
        Refresh();
    } else {
        m_nRefreshOnSize = 1;
    }
}

int CViewMulti::SyncFocusView(int panelCode, CStockInfo* stock, CWnd* previous, CWnd* focus) {
    // Ranking panes are grids without chart regions, so the base's work on the focused stock is
    // not run for them.
    if (HasPaneKind(kModeRanking)) return 0;
    return CViewCutPage::SyncFocusView(panelCode, stock, previous, focus);
}

CStockInfo* CViewMulti::GetCurrentStockInfo() {
    CKxChildFrame* frame = HasPaneKind(kModeRanking) ? GetParentChildFrame() : nullptr;
    const auto* block = frame != nullptr ? dynamic_cast<const RankingGrid*>(frame->GetFocusView()) : nullptr;
    // On a ranking page the stock is that of the focused grid's row. Without a frame, a focused
    // grid or a stock in the row, the base answers.
    if (CStockInfo* stock = block != nullptr ? block->GetFocusRowStock() : nullptr) return stock;
    return CViewCutPage::GetCurrentStockInfo();
}

void CViewMulti::SetContentFocus() {
    CKxChildFrame* frame = GetParentChildFrame();
    // Other kinds leave the focus where it is; just the ranking page passes it on to its focused
    // block.
    CWnd* focus = frame != nullptr && HasPaneKind(kModeRanking) ? frame->GetFocusView() : nullptr;
    if (focus != nullptr && ::IsWindow(focus->m_hWnd)) focus->SetFocus();
}

void CViewMulti::OnSetFocus(CWnd* pOldWnd) {
    CViewCutPage::OnSetFocus(pOldWnd);
    SetContentFocus();
}

void CViewMulti::OnDestroy() {
    // Comes before the base while the window still exists, so the timer can be killed through it.
    StopMultiPage();
    CViewCutPage::OnDestroy();
}

BOOL CViewMulti::OnEraseBkgnd(CDC* pDC) {
    (void)pDC;
    // TRUE tells Windows that the background is done, which avoids a flash before the content is
    // painted.
    return TRUE;
}

void CViewMulti::DrawBackground(CDC* dc) {
    if (Grid() == nullptr || !HasPaneKind(kModeDays)) return;
    CStockInfo* stock = GetCurrentStockInfo();
    if (stock == nullptr) return;
    const CString title = stock->GetName() + kMultiDaysTitle;
    FontItem* font = GetPublicData()->GetFontItem(kMultiTitleFontItem);
    ColorItem* colour = GetPublicData()->GetColorItem(kMultiTitleColourItem);
    CFont* oldFont = font != nullptr && font->GetFont() != nullptr ? dc->SelectObject(font->GetFont()) : nullptr;
    const COLORREF oldColour = dc->SetTextColor(colour != nullptr ? colour->colour : RGB(255, 255, 0));
    // Measured after the font is selected, since the height decides both the band below and where
    // LayoutRegions puts the grid.
    m_titleSize = dc->GetTextExtent(title);
    CRect band;
    GetViewRect(&band);
    band.bottom = band.top + m_titleSize.cy;
    dc->DrawText(title, &band, DT_CENTER | DT_SINGLELINE);
    dc->SetTextColor(oldColour);
    // Restored only if a font was really selected above; otherwise the device context still has
    // its own.
    if (oldFont != nullptr) dc->SelectObject(oldFont);
}

void CViewMulti::RepaintTitleBand() {
    if (!HasPaneKind(kModeDays)) return;
    CRect band;
    GetClientRect(&band);
    band.bottom = band.top + m_titleSize.cy;
    InvalidateRect(&band);
}

void CViewMulti::ShowStocksFromFirst() {
    const int count = static_cast<int>(m_stocks.size());
    if (count == 0) return;
    // ShowStock can change the shared list, so a copy is walked.
    const std::vector<CViewMulti*> cells = Shared().cells;
    // The page asks for all the cells' data once, afterwards.
    m_bHoldingRequests = true;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        // The wrap matches ArrangeStocks, so a page that starts near the end of the list goes on
        // with its first stocks.
        cells[index]->ShowStock(m_stocks[static_cast<std::size_t>((m_nFirstIndex + static_cast<int>(index)) % count)], 0);
    }
    m_bHoldingRequests = false;
}

void CViewMulti::ShowStockInEveryCell(CStockInfo* stock) {
    if (stock == nullptr) return;
    m_bHoldingRequests = true;
    for (CViewMulti* cell : std::vector<CViewMulti*>(Shared().cells)) cell->ShowStock(stock, 0);
    m_bHoldingRequests = false;
    // The page's own record follows the cells, so that whatever reads the stock from the page
    // finds the one now shown.
    CKxBaseView::GetPageInfo()->stockCode = stock->code;
}

LRESULT CViewMulti::OnParentKey(WPARAM wParam, LPARAM lParam) {
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    // wParam names the window where the key was pressed. The page's own keys are answered with 0,
    // so its OnKeyDown goes on to handle them itself.
    if (key == nullptr || key->message != kMultiCellKeyKind || HWND(static_cast<DWORD>(wParam)) == m_hWnd) return 0;
    return TakeCellKey(static_cast<UINT>(key->wParam), LOWORD(key->lParam), HIWORD(key->lParam));
}

int CViewMulti::TakeCellKey(UINT key, UINT repeat, UINT flags) {
    const int cells = static_cast<int>(Shared().cells.size());
    const int count = static_cast<int>(m_stocks.size());
    const bool oneStock = HasPaneKind(kModeOneStock);
    // Paging makes sense only with more stocks than cells; it also keeps the sums below from going
    // negative.
    const bool paged = count > 0 && cells < count;
    bool showStocks = false;
    CStockInfo* chosen = nullptr;
    switch (key) {
    case VK_ESCAPE: OnEscape(1); return 1;
    case VK_PRIOR:
    case VK_NEXT:
        if (oneStock) {
            chosen = NextStock(nullptr, key == VK_NEXT);
        } else if (!paged) {
            // Reported as taken although nothing changes, so the cell doesn't handle the key by
            // itself.
            return 1;
        } else {
            // With 9 cells and 20 stocks, Page Down goes from 0 to 9, 18 and then 27 % 20 = 7;
            // Page Up from 0 goes to (20 + 0 - 9) % 20 = 11.
            m_nFirstIndex = key == VK_NEXT ? (cells + m_nFirstIndex) % count : (count + m_nFirstIndex - cells) % count;
        }
        showStocks = true;
        break;
    case VK_END:
    case VK_HOME:
        // 0 hands the key back to the cell, whose OnKeyDown then goes on with it.
        if (oneStock) return 0;
        // End puts the last stock into the last cell: 20 stocks in 9 cells start at 11. With no
        // more stocks than cells it is 0.
        m_nFirstIndex = key == VK_HOME ? 0 : std::max(count - cells, 0);
        showStocks = true;
        break;
    case VK_UP:
    case VK_DOWN:
        if (oneStock) return 0;
        // The key goes straight to every cell's region, so all charts take the same step.
        for (CViewMulti* cell : Shared().cells) {
            if (CKxDrawObj* region = cell->GetCurrentRegion()) region->OnKeyDown(key, repeat, flags);
        }
        break;
    case VK_F5:
    case VK_F8:
        if (oneStock) return 0;
        SwitchCellPeriods(key, repeat, flags);
        break;
    default: return 0;
    }
    if (showStocks && oneStock) {
        ShowStockInEveryCell(chosen);
    } else if (showStocks && HasPaneKind(kModeStocks)) {
        ShowStocksFromFirst();
    }
    // The one request for whatever changed above, made after the holding flag has been dropped
    // again.
    Refresh();
    RepaintTitleBand();
    return 1;
}

void CViewMulti::SwitchCellPeriods(UINT key, UINT repeat, UINT flags) {
    m_bHoldingRequests = true;
    for (CViewMulti* cell : std::vector<CViewMulti*>(Shared().cells)) {
        // Only F5 and F8 come here, so the second branch is F8. A cell is opened again only if its
        // period changed.
        const int changed = key == VK_F5 ? cell->ToggleDailyIntraday(cell) : cell->NextDailyPeriod(cell, repeat, flags);
        if (changed == 1) cell->OpenCell(*cell->CKxBaseView::GetPageInfo());
    }
    m_bHoldingRequests = false;
}

void CViewMulti::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (IsSpiritKey(nRepCnt, nFlags)) {
        const int typed = GetKeyboardSpiritText().GetLength();
        CViewMulti* page = Grid() != nullptr ? this : ParentPage();
        // On a one-stock page a typed text of three or more characters is run here for all cells;
        // shorter texts and the letter y go to the base.
        if (page != nullptr && page->HasPaneKind(kModeOneStock) && typed > 2 && nChar != kMultiSpiritLetter) {
            page->RunSpiritStock();
            return;
        }
        CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // A splitter as parent means this is a cell: the page gets the first chance at the key.
    if (auto* splitter = dynamic_cast<CKxSplitterWnd*>(GetParent())) {
        MSG key{};
        key.hwnd = m_hWnd;
        key.message = kMultiCellKeyKind;
        key.wParam = nChar;
        key.lParam = MAKELPARAM(nRepCnt, nFlags);
        // SendMessage waits for the answer, so the local MSG stays valid while the page reads it.
        // A result other than 0 means that the key has been used up.
        if (splitter->SendMessage(g_msgParent, static_cast<WPARAM>(m_hWnd.value),
                                  reinterpret_cast<LPARAM>(&key)) != 0) {
            return;
        }
        if (nChar == VK_RETURN) {
            // Enter does what a double click does; OnLButtonDblClk ignores both arguments.
            SendMessage(WM_LBUTTONDBLCLK, VK_RETURN, 0);
            return;
        }
        CViewMulti* page = ParentPage();
        // F5 arrives here on a one-stock page because TakeCellKey gives it back with 0 there.
        const bool chartKey = nChar >= static_cast<UINT>(VK_F3) && nChar <= static_cast<UINT>(VK_F5);
        if (page != nullptr && page->HasPaneKind(kModeOneStock) && chartKey) {
            page->SendKeyToChartPage(nChar, nRepCnt, nFlags);
            return;
        }
    }
    CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CViewMulti::SendKeyToChartPage(UINT key, UINT repeat, UINT flags) {
    PageFrame* frame = FindOpenPageView(kMultiChartPageType, TRUE);
    auto* chart = frame != nullptr ? dynamic_cast<CViewCutPage*>(frame->GetActivePageView()) : nullptr;
    if (chart == nullptr) return;
    // The stock is shown before the key is sent, so the key acts on this stock and not on the one
    // the chart page had.
    if (CStockInfo* stock = GetCurrentStockInfo()) chart->ShowStock(stock, 0);
    chart->SendMessage(WM_KEYDOWN, key, MAKELPARAM(repeat, flags));
}

void CViewMulti::RunSpiritStock() {
    CStockInfo* stock = SpiritStock(GetKeyboardSpiritText());
    // A text that matches no stock leaves all cells as they are.
    if (stock == nullptr) return;
    for (CViewMulti* cell : std::vector<CViewMulti*>(Shared().cells)) cell->ShowStock(stock, 0);
    // The page's record takes the stock as well, then the title is repainted and the data asked
    // for once more for all cells.
    CKxBaseView::GetPageInfo()->stockCode = stock->code;
    RepaintTitleBand();
    Refresh();
}

void CViewMulti::OnExRightsCommand(UINT id) {
    int mode = 0;
    if (id == syscmd::kExRightsBackward) {
        mode = 1;
    } else if (id == syscmd::kExRightsForward || id == syscmd::kExRightsCycle) {
        // The frame hands its "前复权" on as 29929.
        mode = GetExRightsMode() == -1 ? 0 : -1;
    } else if (id != syscmd::kExRightsNone) {
        // Other ids inside the mapped range leave the mode and the cells untouched.
        return;
    }
    SetExRightsMode(mode);
    // The command may reach either a cell or the page; the holding flag and the final Refresh
    // belong to the page.
    CViewMulti* page = Grid() != nullptr ? this : ParentPage();
    if (page == nullptr) return;
    // Every cell takes the records and opens its page again, so that its
    // bars are adjusted anew; the page asks for all of them once.
    page->m_bHoldingRequests = true;
    for (CViewMulti* cell : std::vector<CViewMulti*>(Shared().cells)) {
        // The records go in before the cell shows its page again, since that is when the bars are
        // worked out. Both directions pass 1, and only mode 0 passes 0.
        ApplyExRightRecords(cell, cell->GetCurrentStockInfo(), mode == 0 ? 0 : 1);
        cell->ShowRecord(*cell->CKxBaseView::GetPageInfo(), FALSE);
    }
    page->m_bHoldingRequests = false;
    page->Refresh();
}

void CViewMulti::OnLButtonDblClk(UINT nFlags, CPoint point) {
    (void)nFlags, (void)point;
    SkipNextPageHistory();
    PageFrame* page = FindOpenPageView(-1, TRUE);
    auto* target = page != nullptr ? dynamic_cast<CViewCutPage*>(page->GetActivePageView()) : nullptr;
    if (target == nullptr) return;
    // A copy, so putting the current stock into it doesn't alter the cell's own record.
    PageInfo record = *CKxBaseView::GetPageInfo();
    if (CStockInfo* stock = GetCurrentStockInfo()) record.stockCode = stock->code;
    target->ShowRecord(record, FALSE);
    target->RequestPageAgain();
}

void CViewMulti::Serialize(CArchive& ar) {
    CViewCutPage::Serialize(ar);
    if (ar.IsStoring()) {
        // The order in the archive is the base's data, the kind, then for a stocks page the stock
        // record; loading below reads them in the same order.
        ar << static_cast<DWORD>(GetPaneKind());
        if (GetPaneKind() == kModeStocks) {
            const auto bytes = StockRecordBytes(m_pageStock);
            ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        }
        return;
    }
    DWORD kind = 0;
    ar >> kind;
    SetPaneKind(kind);
    if (kind == kModeStocks) {
        std::array<BYTE, kStockRecordSize> bytes{};
        // A short read ends the loading with an exception before the incomplete bytes reach
        // m_pageStock.
        if (ar.Read(bytes.data(), kStockRecordSize) != kStockRecordSize) {
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        }
        ReadStockRecord(bytes, m_pageStock);
    }
    // The page is built again from its kind.
    const PageInfo record = *CKxBaseView::GetPageInfo();
    // The record and, further down, the stock list are locals passed by address, so the grid must
    // be arranged within the BuildPaneGrid call.
    const LPARAM page = reinterpret_cast<LPARAM>(&record);
    if (kind == kModeRanking) {
        BuildPaneGrid(ClassOfRole(ClassRole::kSelectionGrid), kMultiRankingCommand, page, 0);
    } else if (kind == kModeStocks) {
        StockList stocks;
        CStockInfo* stock = FindStockByCode(&m_pageStock.code, FALSE);
        // Code 000000 counts as no stock. The list then stays empty, and TakeStockList falls back
        // on the market's own stocks.
        if (m_pageStock.code.CodeView() != "000000" && stock != nullptr) stocks.push_back(stock);
        BuildPaneGrid(RUNTIME_CLASS(CViewMulti), kPageTypeMulti, page, reinterpret_cast<LPARAM>(&stocks));
    } else if (kind == kModePeriods) {
        BuildPaneGrid(RUNTIME_CLASS(CViewMulti), syscmd::kMultiPeriodPage, page, 0);
    }
}

CViewCutPage* CViewMulti::CreateNestedView(CArchive& ar, BOOL keepPage) {
    (void)keepPage;
    CString className;
    // The name is read only to move the archive past it; the cells themselves are made by
    // Serialize from the pane kind.
    ar >> className;
    return nullptr;
}
