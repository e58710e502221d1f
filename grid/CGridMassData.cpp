/*
 * Lists a market's large trades, which reach m_trades by two paths. An answer replaces the list
 * and ShowTrades lays it out at once; a push only appends, and the next OnPaint lays the tail out
 * through ShowPushedTrades. m_shown divides the two: trades before it are sorted by minute and
 * laid out, those after it still wait. Each trade points to its own stock copy in m_stocks, so the
 * trades, the copies and m_widest are cleared together in ClearTrades. Requests come from the
 * panel's cycle or SendMassRequest, and BuildMassRequest empties the list whenever it yields a
 * packet.
 */
#include "grid/CGridMassData.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "chart/core/PushPacketApi.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/core/RequestList.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "comm/TradingMinutes.h"
#include "foundation/ValueText.h"
#include "frame/PushReceivers.h"
#include "grid/GridPaintApi.h"
#include "grid/GridSetup.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MessageMap.h"
#include "platform/net/CommEvent.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/CViewRight.h"
#include "views/PageParts.h"
#include "views/PanelRequestArgs.h"

IMPLEMENT_DYNCREATE(CGridMassData, CGridRightBase)

BEGIN_MESSAGE_MAP(CGridMassData, CGridRightBase)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

constexpr WORD kMassRequestCount = 18;
constexpr std::int32_t kMassMarketCount = 1;
constexpr std::int32_t kMassMostTrades = 999998;
// The widest text of the time column, and the pixels a cell keeps beside
// its text (as the table measures a column's texts).
constexpr char kWidestTime[] = "00:00";
constexpr int kMassCellMargins = 4;
// Futures markets count in contracts.
constexpr WORD kMassFirstContractType = 0x4000;
constexpr WORD kMassLastContractType = 0x400F;

// Sub-markets 0, 3 and 4 are asked as sub-market 1.
WORD MassRequestMarketType(WORD type) {
    const WORD sub = type & 0x000F;
    // The upper twelve bits are kept: 0x1203 is asked as 0x1201, while 0x1202 goes out unchanged.
    return sub == 0 || sub == 3 || sub == 4 ? static_cast<WORD>((type & 0xFFF0) | 1) : type;
}

CString TradeCountText(std::int64_t value) {
    CString text;
    text.Format("%lld", static_cast<long long>(value));
    return text;
}

// The shares of a pushed trade's lot: a contract in futures markets.
unsigned PushLot(const StockCode& code) {
    const WORD type = code.marketType;
    const int lot = type >= kMassFirstContractType && type <= kMassLastContractType ? 1 : GetLotSize(&code, 0);
    // A lot size of 0 becomes 100, because ShownLots divides by the result.
    return lot == 0 ? 100u : static_cast<unsigned>(lot);
}

// Lots in the signed form, their first character the mark given.
CString MarkedLots(std::uint32_t lots, char mark) {
    CString text = FormatDoubleText(static_cast<double>(lots), 0, 1, 0, 0);
    // The mark overwrites the sign the format puts first; a format without a sign would lose its
    // leading digit here.
    if (!text.IsEmpty()) text.SetAt(0, mark);
    return text;
}

// A record without a code is looked up with TRUE, one with a code with FALSE. A null result makes
// OnMassAnswer skip the record.
CStockInfo* MassStockOf(const StockCode& code) {
    if (code.CodeView().empty()) return FindStockByCode(&code, TRUE);
    return FindStockByCode(&code, FALSE);
}

}  // namespace

CGridMassData::CGridMassData() : m_levels(MassLevels::Load()) {
    // A busy market pushes thousands of trades: only the page shown holds rows.
    SetPaged(TRUE);
    // The receiver is registered by its raw pointer, so the destructor must take it out again.
    RegisterPushReceiver(this);
}

CGridMassData::~CGridMassData() { UnregisterPushReceiver(this); }

GridSetup CGridMassData::StartSetup() {
    GridSetup setup;
    setup.flags = GridSetup::kColumns;
    setup.rowCount = 1;
    setup.columnCount = 1;
    setup.fixedRowCount = 1;
    setup.fixedColumnCount = 1;
    return setup;
}

void CGridMassData::OnColumnsChanged(const CString& scheme) {
    DeleteColumnItems(-1, -1);
    // In this order: the name is no fixed column here.
    int position = 0;
    // The list's order is the column order: time gets position 0, the number of trades position 4.
    for (WORD field : {kTimeField, kNameField, kPriceField, kVolumeField, kTradesField}) InsertFieldColumn(field, position++);
    CGridRightBase::OnColumnsChanged(scheme);
    KeepValueColumnsWhole();
}

void CGridMassData::OnSize(UINT nType, int cx, int cy) {
    // The base class takes the new size first, because KeepValueColumnsWhole only redistributes
    // the widths it finds.
    CGridRightBase::OnSize(nType, cx, cy);
    KeepValueColumnsWhole();
}

// An empty result means there is nothing to protect: the name column, or a value column before the
// first fitting trade. KeepValueColumnsWhole then measures the cells themselves. The time column
// has a fixed text and so is protected even in an empty list.
CString CGridMassData::WidestText(WORD field) const {
    switch (field) {
    case kTimeField: return kWidestTime;
    case kPriceField: return m_widest.priceStock != nullptr ? PriceText(*m_widest.priceStock, m_widest.price) : CString();
    case kVolumeField: return m_widest.lots > 0 ? MarkedLots(m_widest.lots, '+') : CString();
    case kTradesField: return m_widest.trades > 0 ? TradeCountText(m_widest.trades) : CString();
    default: return CString();
    }
}

// Measures what each column needs, then moves pixels from column to column. What one column gains
// another gives, so the sum of the widths stays as it was.
void CGridMassData::KeepValueColumnsWhole() {
    const int count = GetColumnCount();
    if (m_hWnd == nullptr || count == 0) return;
    CClientDC dc(this);
    const int fixedRows = GetFixedRowCount();
    struct Need {
        int width = 0;
        bool value = false;
    };
    std::vector<Need> needs;
    for (int column = 0; column < count; ++column) {
        // Body cells are drawn in the table's body font, fixed ones in their own.
        const gridpaint::FontScope font(dc, column < GetFixedColumnCount() ? GetCellFont(fixedRows, column) : GetFixedFont(2));
        // Value columns are measured by the widest text of the whole list. The grid holds only the
        // rows of the page shown, so measuring their cells would miss the wider values of other
        // pages.
        const CString widest = WidestText(GetColumnItem(column)->fieldId);
        needs.push_back(widest.IsEmpty() ? Need{MeasureColumnText(column, fixedRows, GetRowCount() - 1, &dc, FALSE), false}
                                         : Need{GetDrawnTextWidth(column, widest, &dc) + kMassCellMargins, true});
    }
    // Spare pixels when positive, lacking ones when negative. The present width is read at each
    // call, so the result stays right while the loop below moves pixels.
    const auto room = [&](int column) { return GetColumnWidth(column) - needs[static_cast<std::size_t>(column)].width; };
    const int name = FindColumnByField(kNameField);
    for (int column = 0; column < count; ++column) {
        int lacking = needs[static_cast<std::size_t>(column)].value ? -room(column) : 0;
        // A time column 30 wide that needs 38 lacks 8. With 20 spare in the name column and 5 in
        // the price column, the name column gives all 8. Each pass covers the lack, uses up one
        // giver's room or cuts the name column, so the loop ends.
        while (lacking > 0) {
            int giver = -1;
            for (int other = 0; other < count; ++other) {
                // The column with the most room gives first, the leftmost one on a tie. A value
                // column already served has no room left and is passed over.
                if (other != column && room(other) > 0 && (giver < 0 || room(other) > room(giver))) giver = other;
            }
            const bool cut = giver < 0;
            if (cut) giver = name;
            if (giver < 0) break;
            // With no room anywhere the name column is cut below its text, but it keeps one pixel.
            // Once it is down to that, nothing is given and the loop stops with the rest still
            // lacking.
            const int given = std::min(lacking, cut ? GetColumnWidth(giver) - 1 : room(giver));
            if (given <= 0) break;
            SetColumnWidth(giver, GetColumnWidth(giver) - given);
            SetColumnWidth(column, GetColumnWidth(column) + given);
            lacking -= given;
        }
    }
}

CStockInfo* CGridMassData::RequestStock() const {
    PageParts* page = ActivePage(GetActiveChildFrame());
    return page != nullptr ? page->ActiveStock() : nullptr;
}

// A packet returned has already cost the list: the trades are dropped and the market is remembered
// here, before anything is sent. The caller must therefore send what it gets. A lower level of 0
// or a null stock gives an empty string and leaves the list alone.
std::string CGridMassData::BuildMassRequest(const CStockInfo* stock, BYTE requestIndex, bool force) {
    if (m_levels.lower == 0 || stock == nullptr) return std::string();
    // m_marketType starts at -1, which equals no 16-bit market type, so the first unforced call
    // for a stock does not stop here.
    if (!force && stock->code.marketType == m_marketType) return std::string();
    ClearTrades();
    Invalidate();
    m_marketType = stock->code.marketType;
    RequestHeader header;
    header.type = kPacketMassData;
    header.requestIndex = requestIndex;
    // OnAnswer accepts a mass answer only when it brings this key back.
    header.key = GetRequestKey();
    header.code = stock->code;
    header.count = static_cast<std::int16_t>(kMassRequestCount);
    PacketWriter out(header);
    out.Put(masslayout::kLowerAt, m_levels.lower);
    out.Put(masslayout::kUpperAt, m_levels.upper);
    out.Put(masslayout::kMarketCountAt, std::int32_t{kMassMarketCount});
    out.Put(masslayout::kMarketTypesAt, MassRequestMarketType(stock->code.marketType));
    out.PadTo(masslayout::kRequestSize);
    return out.Take();
}

std::string CGridMassData::BuildPanelRequests(PanelRequestArgs& args) {
    std::string packet = BuildMassRequest(args.stock, args.requestIndex != nullptr ? *args.requestIndex : 0, false);
    // For an unchanged market the packet is empty and the length reported is 0.
    if (args.length != nullptr) *args.length = static_cast<WORD>(packet.size());
    return packet;
}

void CGridMassData::SendMassRequest(int force) {
    CStockInfo* stock = RequestStock();
    if (stock == nullptr) return;
    RequestList list;
    // The index is taken before the packet is built because the packet's header carries it. When
    // no packet results, nothing is sent under it.
    list.requestIndex = NextRequestIndex(1);
    std::string packet = BuildMassRequest(stock, static_cast<BYTE>(list.requestIndex), force != 0);
    if (packet.empty()) return;
    list.packets.push_back(std::move(packet));
    // Sent beside the pages' requests: their pushed stocks stay subscribed.
    list.flags = 2 | kRequestNoSubscription;
    SendRequestPackets(list);
}

// Since the grid takes every request index, answers meant for others may come here as well. What
// is neither a large-order push nor a mass answer with the grid's own key is ignored.
void CGridMassData::OnAnswer(const PacketReader& answer) {
    if (IsLargeOrderPush(answer)) {
        OnMassPush(answer);
    } else if (answer.Type() == kPacketMassData && answer.Key() == GetRequestKey()) {
        OnMassAnswer(answer);
    }
}

void CGridMassData::OnMassAnswer(const PacketReader& answer) {
    const std::int32_t count = answer.Get<std::int32_t>(masslayout::kCountAt);
    // An answer without records leaves the present rows, such as trades pushed since the request,
    // as they are.
    if (count <= 0) return;
    // Trades pushed before the answer came are dropped along with the older ones.
    ClearTrades();
    const auto records = answer.Records<MassDataRecord>(masslayout::kRecordsAt, count);
    for (const MassDataRecord& record : records) {
        // The levels are tested first, so no stock is looked up for a trade that would not be
        // listed.
        CStockInfo* stock = m_levels.Holds(record.lots) ? MassStockOf(record.code) : nullptr;
        if (stock == nullptr) continue;
        Trade trade;
        trade.stock = KeepStock(*stock);
        trade.minute = record.minute;
        trade.price = record.price;
        trade.volume = static_cast<std::uint32_t>(record.lots);
        trade.trades = record.trades;
        m_trades.push_back(std::move(trade));
    }
    // Of a packet shorter than its count says, the records that were read are still shown.
    if (!records.Whole()) answer.LogMalformed();
    ShowTrades();
}

void CGridMassData::OnMassPush(const PacketReader& push) {
    const int count = push.Count();
    if (count < 1) return;
    // The size before the loop tells afterwards whether any trade passed the level and stock
    // tests; without one, no paint is asked for.
    const std::size_t first = m_trades.size();
    for (const MassPushRecord& record : push.Records<MassPushRecord>(masslayout::kPushRecordsAt, count)) {
        const std::uint32_t shares = record.volume;
        // The levels are tested in hundreds of shares, the remainder dropped: 45600 and 45699
        // shares both count as 456.
        if (!m_levels.Holds(shares / 100)) continue;
        CStockInfo* stock = FindStockByCode(&record.code, FALSE);
        if (stock == nullptr) continue;
        Trade trade;
        trade.stock = KeepStock(*stock);
        trade.minute = record.minute;
        trade.price = record.price;
        // Kept in shares; ShownLots turns them into lots when the row is written or its width is
        // noted.
        trade.volume = shares;
        trade.pushed = true;
        m_trades.push_back(std::move(trade));
    }
    // Laid out at the next paint: a burst of pushes costs one layout.
    if (m_trades.size() > first && !m_layoutPending && m_hWnd != nullptr && IsWindowVisible()) {
        // Stays set until OnPaint clears it, so that further pushes only append and do not
        // invalidate again.
        m_layoutPending = true;
        Invalidate();
    }
}

CString CGridMassData::TimeText(WORD marketType, int minute) const {
    if (GetSubMarketInfo(marketType) == nullptr) return CString();
    return MinuteIndexClockText(marketType, minute);
}

CString CGridMassData::PriceText(const CStockInfo& stock, std::int32_t price) const {
    return FormatIntText(price, stock.referencePrice, GetPriceUnit(&stock.code),
                         static_cast<short>(GetPriceDecimals(&stock.code)), 0);
}

void CGridMassData::ShowTrades() {
    // The stable sort keeps trades of the same minute in the order in which the answer gave them.
    std::stable_sort(m_trades.begin(), m_trades.end(), [](const Trade& a, const Trade& b) { return a.minute < b.minute; });
    const int fixedRows = GetFixedRowCount();
    const int total = fixedRows + GetTradeCount();
    // Read before the row counts change, so that the row the user was on can be compared with the
    // new list below.
    const GridCellId focus = GetFocusCell();
    // NoteWidest only ever raises the values, so a replaced list has to start again from empty
    // ones.
    m_widest = WidestValues();
    for (const Trade& trade : m_trades) NoteWidest(trade);
    SetPagedRowCount(total, -1, kKeepCurrentPage);
    m_shown = m_trades.size();
    m_refillPending = false;
    RedrawPage(GetCurrentPageRange());
    // After the page is written, because the name column's need is measured from the texts in its
    // cells.
    KeepValueColumnsWhole();
    // A current row beyond the list moves to its last row.
    if (focus.row >= GetRowCount() && GetRowCount() > fixedRows) {
        SetFocusCell(GetRowCount() - 1, std::max(focus.column, GetFixedColumnCount()));
    }
    Invalidate();
}

// Lays out the tail from m_shown on. The trades before it must already be in time order, which
// ShowTrades and each earlier call leave behind.
void CGridMassData::ShowPushedTrades() {
    const std::size_t first = m_shown;
    m_shown = m_trades.size();
    if (first >= m_shown) return;
    const auto begin = m_trades.begin() + static_cast<std::ptrdiff_t>(first);
    bool widened = false;
    // NoteWidest stands first in the condition because it also records the values; behind a true
    // widened it would be skipped.
    for (auto trade = begin; trade != m_trades.end(); ++trade) widened = NoteWidest(*trade) || widened;
    if (widened) KeepValueColumnsWhole();
    const auto earlier = [](const Trade& a, const Trade& b) { return a.minute < b.minute; };
    // Once the tail is sorted, its first trade is the earliest new one, and comparing that one
    // alone tells whether any trade came late.
    std::stable_sort(begin, m_trades.end(), earlier);
    const int fixedRows = GetFixedRowCount();
    // Trades come in time order: their rows are added at the end. A late
    // one moves the rows after it.
    std::size_t changed = first;
    if (first > 0 && earlier(*begin, m_trades[first - 1])) {
        // With minutes 1, 3, 5, 5 laid out and 3, 6 pushed, the first place after the old 3 is
        // index 2. The merge gives 1, 3, 3, 5, 5, 6, so the rows from index 2 on have changed. It
        // must be found before the merge moves the trades.
        changed = static_cast<std::size_t>(std::upper_bound(m_trades.begin(), begin, *begin, earlier) - m_trades.begin());
        std::inplace_merge(m_trades.begin(), begin, m_trades.end(), earlier);
    }
    SetPagedRowCount(fixedRows + GetTradeCount(), -1, kKeepCurrentPage);
    const PageEntry* page = GetCurrentPageRange();
    // The page is rewritten only if it reaches the first changed trade. With one fixed row and
    // changed at 40, that trade has row 41: a page ending at row 30 stays as it is, one ending at
    // row 50 is refilled. A grid without body rows is filled in any case.
    if (page == nullptr || page->last >= fixedRows + static_cast<int>(changed) || GetRowCount() <= fixedRows) {
        m_refillPending = true;
    }
}

void CGridMassData::OnPaint() {
    // Laid out and written before the paint starts, so that the new texts
    // are painted now.
    m_layoutPending = false;
    // The counts decide here and not the pending flag, so that trades pushed while the window was
    // hidden are laid out at its first paint.
    if (m_shown < m_trades.size()) ShowPushedTrades();
    if (m_refillPending) {
        m_refillPending = false;
        RedrawPage(GetCurrentPageRange());
    }
    CGridRightBase::OnPaint();
}

// Page bounds are rows of the whole list, fixed rows included, while the grid holds just one page.
// With one fixed row and a page starting at 101, grid row 1 shows trade 100.
void CGridMassData::RedrawPage(const PageEntry* page) {
    if (page == nullptr) return;
    const int fixedRows = GetFixedRowCount();
    const int count = std::max(page->last - page->first + 1, 0);
    if (!SetRowCount(fixedRows + count)) return;
    const CellPaintHold hold(*this);
    for (int i = 0; i < count; ++i) {
        const std::size_t index = static_cast<std::size_t>(page->first - fixedRows + i);
        // A page reaching beyond the list leaves its surplus rows unwritten.
        if (index < m_trades.size()) FillRow(fixedRows + i, m_trades[index]);
    }
}

void CGridMassData::FillRow(int row, const Trade& trade) {
    const CString price = PriceText(*trade.stock, trade.price);
    // A pushed trade's lots borrow the first character of the price text, or a blank if that text
    // is empty.
    const char mark = !trade.pushed ? '+' : !price.IsEmpty() ? price[0] : ' ';
    SetCellText(row, kTimeField, TimeText(trade.stock->code.marketType, trade.minute), kByField, nullptr);
    SetCellText(row, kNameField, trade.stock->GetName(), kByField, nullptr);
    if (const int name = FindColumnByField(kNameField); name >= 0) {
        // The pointer leads into m_stocks and holds only until ClearTrades, which deletes the rows
        // as well.
        SetItemData(row, name, reinterpret_cast<LPARAM>(trade.stock));
    }
    SetCellText(row, kPriceField, price, kByField, nullptr);
    SetCellText(row, kVolumeField, MarkedLots(ShownLots(trade), mark), kByField, nullptr);
    const std::int32_t count = ShownTradeCount(trade);
    SetCellText(row, kTradesField, count > 0 ? TradeCountText(count) : CString(), kByField, nullptr);
}

std::uint32_t CGridMassData::ShownLots(const Trade& trade) {
    // 45600 pushed shares show as 456 lots of 100 or 228 lots of 200; an answer's volume is in
    // lots already.
    return trade.pushed ? trade.volume / PushLot(trade.stock->code) : trade.volume;
}

std::int32_t CGridMassData::ShownTradeCount(const Trade& trade) {
    return !trade.pushed && trade.trades >= 1 && trade.trades <= kMassMostTrades ? trade.trades : 0;
}

bool CGridMassData::NoteWidest(const Trade& trade) {
    bool widened = false;
    // Prices of a market share their decimals: the highest has the most digits.
    if (m_widest.priceStock == nullptr || std::abs(trade.price) > std::abs(m_widest.price)) {
        m_widest.priceStock = trade.stock;
        m_widest.price = trade.price;
        widened = true;
    }
    if (const std::uint32_t lots = ShownLots(trade); lots > m_widest.lots) {
        m_widest.lots = lots;
        widened = true;
    }
    if (const std::int32_t count = ShownTradeCount(trade); count > m_widest.trades) {
        m_widest.trades = count;
        widened = true;
    }
    return widened;
}

CStockInfo* CGridMassData::KeepStock(const CStockInfo& stock) {
    CStockInfo& kept = m_stocks.emplace_back();
    kept.Copy(&stock);
    return &kept;
}

// All that points into m_stocks has to go with it: the trades, the price stock in m_widest and the
// item data of the rows.
void CGridMassData::ClearTrades() {
    m_trades.clear();
    m_stocks.clear();
    m_shown = 0;
    m_widest = WidestValues();
    SetPagedRowCount(GetFixedRowCount(), -1, 0);
    DeleteNonFixedRows();
}

CStockInfo* CGridMassData::GetRowStock(int row) const {
    const PageEntry* page = GetCurrentPageRange();
    // Turns a grid row into a place in the whole list: with one fixed row and a page starting at
    // 101, row 3 is trade 102. Without a page the rows count from the first trade.
    const int index = row - GetFixedRowCount() + (page != nullptr ? page->first - GetFixedRowCount() : 0);
    return index >= 0 && index < GetTradeCount() ? m_trades[static_cast<std::size_t>(index)].stock : nullptr;
}

void CGridMassData::OpenRowStock(UINT code, int x, int y) {
    int row = GetFocusCell().row;
    // The Enter key opens the focused row and ignores the point; any other code opens the row
    // under the point, and a header or empty spot opens nothing.
    if (code != VK_RETURN) {
        const GridCellId cell = HitTest(CPoint(x, y), TRUE);
        if (!IsValidCell(cell.row, cell.column) || cell.row < GetFixedRowCount()) return;
        row = cell.row;
    }
    CStockInfo* stock = GetRowStock(row);
    if (stock == nullptr) return;
    OpenStockInPage(stock, this, ViewOfPage(ActivePage(GetActiveChildFrame())));
}

int CGridMassData::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CKxGridTable::OnCreate(lpCreateStruct) == -1) return -1;
    m_timer = SetTimer(kRefreshTimer, kRefreshDelay, nullptr);
    return 0;
}

void CGridMassData::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kRefreshTimer) {
        CKxGridTable::OnTimer(nIDEvent);
        return;
    }
    // A window timer repeats until it is killed, so this makes it a single shot. It is killed
    // before the test below: a grid that is hidden or in an inactive frame at that moment is not
    // asked for again by the timer.
    KillTimer(kRefreshTimer);
    m_timer = 0;
    PageFrame* owner = OwningFrame();
    // Without a page frame among its parents the grid needs only to be visible.
    if (IsWindowVisible() && (owner == nullptr || owner == GetActiveChildFrame())) SendMassRequest(1);
}

void CGridMassData::OnDestroy() {
    if (m_timer != 0) KillTimer(kRefreshTimer);
    m_timer = 0;
    CGridRightBase::OnDestroy();
}

PageFrame* CGridMassData::OwningFrame() const {
    // The search starts at the parent, so the grid itself is never considered.
    for (CWnd* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
        if (PageFrame* frame = AsPageFrame(parent)) return frame;
    }
    return nullptr;
}

void CGridMassData::OnRightRelease(UINT nFlags, CPoint point) {
    const GridCellId cell = HitTest(point, TRUE);
    // A point on no valid cell is treated like the body and leads to the panel menu.
    if (IsValidCell(cell.row, cell.column) && cell.row < GetFixedRowCount()) {
        CKxGridTable::OnRightRelease(nFlags, point);
        return;
    }
    // The control's own handling, which ends in the context menu.
    CKxGridCtrl::OnRightRelease(nFlags, point);
}

void CGridMassData::OnContextMenu(CWnd* pWnd, CPoint point) {
    (void)pWnd;
    // Windows passes -1, -1 when the menu is called from the keyboard; the mouse position then
    // stands in.
    if (point.x == -1 && point.y == -1) ::GetCursorPos(&point);
    ScreenToClient(&point);
    ShowPanelMenu(point);
}

void CGridMassData::ShowPanelMenu(CPoint client) {
    CMenu menu;
    if (!menu.LoadMenu(CViewRight::kPanelMenu)) return;
    // The popup belongs to menu, which therefore has to live until the tracking ends.
    CMenu* popup = menu.GetSubMenu(0);
    PageFrame* frame = GetActiveChildFrame();
    if (popup == nullptr || frame == nullptr) return;
    ClientToScreen(&client);
    // The commands chosen go to the active frame's window, not to this grid. The point has to be
    // in screen coordinates, hence the conversion above.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, client.x, client.y, frame->GetFrameWnd());
}
