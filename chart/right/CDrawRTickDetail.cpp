/*
 * Turns trades and index quotes into table rows and brings the newest trade into view.
 * TicksChanged is the way in: by the kind of data it calls one of the Take methods, which pass
 * trades to AddTick and index quotes to AddRelatedIndex. Where volumes are running totals a row
 * shows a difference, so the methods share m_last, the trade remembered last: AddTick formats a
 * row against it and only then replaces it. BuildRows has to choose the layout and SetStocks the
 * price unit before rows are written, because the cells depend on both.
 */
#include "chart/right/CDrawRTickDetail.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "chart/core/CKxView.h"
#include "chart/right/IndexQuoteModel.h"
#include "chart/right/RTableColours.h"
#include "chart/right/RTableText.h"
#include "chart/right/RightPanelData.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketCategoryNames.h"
#include "comm/MarketType.h"
#include "comm/MarketVocabulary.h"
#include "comm/PacketTypes.h"
#include "comm/StockLookup.h"
#include "comm/TradingMinutes.h"
#include "formula/CZelMainBase.h"
#include "formula/ViewParamBlock.h"
#include "foundation/CPublicData.h"
#include "foundation/ValueText.h"
#include "platform/core/CTime.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNCREATE(CDrawRTickDetail, CDrawRTable)

namespace {

// A column's title, flags, cell colour and its widest text (none: the
// title sizes it).
struct TickColumn {
    const char* title;
    WORD flags;
    int colourItem;  // 0: coloured by prefix
    const char* sample = nullptr;
};

constexpr char kTimeSample[] = "88:88:88";
constexpr char kPriceSample[] = "8888.88";
constexpr char kVolumeSample[] = "88888";

constexpr TickColumn kStockColumns[] = {{"  时间", 0x8A00, rtable::kTimeItem, kTimeSample},
                                        {"最新价", 0x0300, 0, kPriceSample},
                                        {"    手数", 0x1A00, rtable::kCurrentVolumeItem, kVolumeSample}};
constexpr TickColumn kTradeColumns[] = {{"时间", 0x8A00, rtable::kTimeItem, kTimeSample},
                                        {"最新", 0x0300, 0, kPriceSample},
                                        {"    手", 0x1A00, rtable::kCurrentVolumeItem, kVolumeSample},
                                        {"   笔", 0x8A00, rtable::kCurrentVolumeItem}};
// No column here has a sample, so the titles alone set the widths; the padded time title leaves
// room for a text such as 10:05:30.
constexpr TickColumn kFuturesColumns[] = {{"时间       时间", 0x8A00, rtable::kTimeItem},
                                          {"最新价", 0x0A00, 0},
                                          {"手数", 0x1A00, rtable::kCurrentVolumeItem},
                                          {"增仓", 0x8200, 0},
                                          {"开平", 0x8300, 0}};
constexpr TickColumn kForexColumns[] = {{"  时间", 0x8A00, rtable::kTimeItem, kTimeSample},
                                        {"最新价", 0x0A00, rtable::kCurrentVolumeItem, kPriceSample}};
constexpr TickColumn kIndexColumns[] = {{"  名称", 0x8300, 0}, {"最新价", 0x0A00, 0}, {"  涨跌", 0x1A00, 0}};

// N is deduced from the array, so column tables of different lengths all come back as one vector
// type.
template <std::size_t N>
std::vector<TickColumn> Columns(const TickColumn (&columns)[N]) {
    return {columns, columns + N};
}

// The default also serves the layout value -1 that the object starts with, so a column question
// before the first BuildRows gets the stock columns.
std::vector<TickColumn> ColumnsOf(int layout) {
    switch (layout) {
        case CDrawRTickDetail::kLayoutTrades: return Columns(kTradeColumns);
        case CDrawRTickDetail::kLayoutFutures: return Columns(kFuturesColumns);
        case CDrawRTickDetail::kLayoutForex: return Columns(kForexColumns);
        case CDrawRTickDetail::kLayoutIndexList: return Columns(kIndexColumns);
        default: return Columns(kStockColumns);
    }
}

// The Shenzhen index list leaves out the listed entries 6 to 18.
constexpr WORD kShenzhenIndexMarket = 0x1200;
constexpr int kSkippedFirst = 6;
constexpr int kSkippedLast = 18;
// How far above a row its separator line lies.
constexpr int kRowLineRoom = 2;

}  // namespace

CDrawRTickDetail::CDrawRTickDetail() : CDrawRTickDetail(CRect()) {}

CDrawRTickDetail::CDrawRTickDetail(const RECT& rect) : CDrawRTable(rect) {
    AddStyle(kStyleNoView);
    if (GetPublicData()->TestDisplayFlags(1) == 0) RemoveStyle(kStyleBorderTop);
    SetTitle("[个股-右小图明]");
}

BOOL CDrawRTickDetail::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRTickDetail)); }

// Turns the layout's columns into line definitions and sets the table up with them and a single
// empty row definition; further rows come later through GrowRows. As m_nLayout starts at -1, the
// first call with a real layout builds.
int CDrawRTickDetail::BuildRows(CKxView* view, int layout) {
    if (layout == m_nLayout) return 0;
    // Stored before SetupTable because ColumnSample picks its texts by m_nLayout; a sample asked
    // for during the setup must belong to the new layout.
    m_nLayout = layout;
    std::vector<RTableLineDef> columns;
    for (const TickColumn& column : ColumnsOf(layout)) {
        RTableLineDef def;
        def.Set(0, column.title, column.flags, DT_RIGHT, rtable::ColourOf(rtable::kFixedTextItem),
                column.colourItem != 0 ? rtable::ColourOf(column.colourItem) : nullptr);
        columns.push_back(def);
    }
    RTableLineDef row;
    row.Set(0, "", 0, DT_RIGHT, nullptr, nullptr);
    Setup setup = PanelSetup(static_cast<int>(columns.size()), 1, 1, rtable::kTableFontItem);
    setup.styleBits = kKeepStyle;
    return SetupTable(setup, columns, {row}, view);
}

CString CDrawRTickDetail::ColumnSample(int column) const {
    const std::vector<TickColumn> columns = ColumnsOf(m_nLayout);
    if (column < 0 || static_cast<std::size_t>(column) >= columns.size()) return {};
    const char* sample = columns[static_cast<std::size_t>(column)].sample;
    return sample != nullptr ? CString(sample) : CString();
}

void CDrawRTickDetail::SetStocks(const CStockInfo* records, int count, CKxView* view) {
    CDrawRTable::SetStocks(records, count, view);
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr || GetMainData(view) == nullptr) return;
    m_nRowCount = 0;
    // The remembered trade goes with the rows. Volumes are shown as differences from it, so a
    // total kept from the former stock would falsify the first row of the new one.
    m_last = LastTick();
    m_nPriceUnit = GetPriceUnit(&stock->code);
    m_nPriceDecimals = static_cast<short>(GetRecordPriceDecimals(stock));
}

int CDrawRTickDetail::SetRect(const RECT& rect, CKxView* view) {
    const int result = CDrawRTable::SetRect(rect, view);
    SetScrollPos(view, m_nFirstColumn, m_nRowCount - m_nRowsPerGroup);
    return result;
}

int CDrawRTickDetail::OnMouseWheel(UINT flags, short delta, int x, int y) { return ScrollByWheel(flags, delta, x, y); }

// Keys 37 to 40 are Left, Up, Right and Down. With 50 rows, 20 to a group and one group, the first
// row may be 30 at most: Right from row 25 asks for 45 and gets 30. The result is 0 when the key
// is another one or the list can't move further.
int CDrawRTickDetail::OnCursorKey(UINT key, int, int, CKxView* view) {
    if (m_cells.empty() || m_nRowCount == 0) return 0;
    int first = m_nFirstRow;
    switch (key) {
        case 37: first -= m_nRowsPerGroup; break;
        case 38: first -= 1; break;
        case 39: first += m_nRowsPerGroup; break;
        case 40: first += 1; break;
        default: return 0;
    }
    // Never past the place where the last row is the bottom one.
    first = std::clamp(first, 0, std::max(m_nRowCount - m_nRowsPerGroup * m_nGroups, 0));
    if (first == m_nFirstRow) return 0;
    SetScrollPos(view, m_nFirstColumn, first);
    if (CKxView* target = ViewOr(view)) target->RepaintObject(this);
    return 1;
}

int CDrawRTickDetail::MarketClass() const {
    const CStockInfo* stock = GetStockInfo();
    return stock != nullptr ? MarketClassOf(stock->code.marketType) : 0;
}

bool CDrawRTickDetail::IsIndexList() const {
    const CStockInfo* stock = GetStockInfo();
    return stock != nullptr && IsIndexCodeType(stock->code.marketType);
}

// Needs a stock record, which AddTick has checked. Hong Kong trades other than those marked 'A'
// show hours and minutes with their mark in place of the seconds: clock minute 605 with the mark
// 'X' gives 10:05X.
CString CDrawRTickDetail::TimeText(const TickRecord& tick) const {
    const WORD type = GetStockInfo()->code.marketType;
    CString text;
    if (MarketClassOf(type) == kMarketClassHongKong && tick.extra != 'A') {
        const int clock = MinuteIndexToClock(type, tick.minuteIndex, nullptr);
        text.Format("%02d:%02d%c", clock / 60, clock % 60, static_cast<char>(tick.extra));
        return text;
    }
    CTime time;
    MinuteIndexToTime(time, type, tick.minuteIndex, FALSE);
    text.Format("%02d:%02d:%02d", time.GetHour(), time.GetMinute(), tick.second);
    return text;
}

// Builds a number with one character in front of it, which the direction sign then replaces. Hong
// Kong volumes are the trade's own and are cut, not rounded: 25600 becomes 25K. Elsewhere the
// volume is a running total and m_last must still hold the trade before.
CString CDrawRTickDetail::VolumeText(const TickRecord& tick, int lot) const {
    const int marketClass = MarketClass();
    CString text;
    if (marketClass == kMarketClassHongKong) {
        if (tick.volume < 1000) {
            text.Format(" %u", tick.volume);
        } else if (tick.volume < 1000000) {
            text.Format(" %uK", tick.volume / 1000);
        } else {
            text.Format(" %uM", tick.volume / 1000000);
        }
    } else if ((marketClass == kMarketClassFutures || marketClass == kMarketClassForeign) && m_last.volume == 0) {
        // Without an earlier total there is nothing to subtract, and the whole volume so far would
        // appear as one trade.
        return GetEmptyValueText();
    } else {
        // A total of 12500 after 12000 with a lot of 100 shows 5. The lot is a divisor, so callers
        // must pass at least 1, as AddTick does.
        text = FormatUnsigned((tick.volume - m_last.volume) / static_cast<std::uint32_t>(lot), 0, 1, 0,
                              rtable::kBlankSign);
        // The empty-value text leaves here unchanged, before the sign could overwrite its first
        // character.
        if (text == GetEmptyValueText()) return text;
    }
    // The direction against the book before this trade.
    const std::int32_t bid = m_last.bid != 0 || m_last.ask != 0 ? m_last.bid : tick.bid;
    // If no earlier book is known, both sides come from the trade's own book, never one from each.
    const std::int32_t ask = m_last.bid != 0 || m_last.ask != 0 ? m_last.ask : tick.ask;
    // With bid 1000 and ask 1002 a price of 1002 gets '+', 1000 gets '-' and 1001 a blank. The bid
    // is tested first, so it wins when both sides are equal.
    text.SetAt(0, tick.price <= bid ? '-' : (tick.price >= ask ? '+' : ' '));
    return text;
}

// Makes this trade the base for the next one. It may run only after the row's texts are made, or
// each difference would be 0.
void CDrawRTickDetail::RememberTick(const TickRecord& tick) {
    m_last.extra = tick.extra;
    m_last.volume = tick.volume;
    m_last.bid = tick.bid;
    m_last.ask = tick.ask;
    m_last.price = tick.price;
    m_last.time = static_cast<std::int16_t>(tick.minuteIndex);
}

// Filters the trade first, then makes room, writes the cells and remembers the trade. What a
// rejected trade leaves in m_last differs by case and decides what the next row shows.
bool CDrawRTickDetail::AddTick(const TickRecord& tick, int row, std::int32_t previousClose, BOOL flag) {
    const CStockInfo* stock = GetStockInfo();
    if (tick.price <= 0 || stock == nullptr) return false;
    const WORD type = stock->code.marketType;
    const int marketClass = MarketClassOf(type);
    // Forex has no volume column, so only a change of price makes a row.
    if (m_nLayout == kLayoutForex) {
        if (tick.price == m_last.price) return false;
        m_last.price = tick.price;
    } else if (tick.volume == 0 && m_nLayout != kLayoutFutures && (type & 0xFF00) != 0x2300) {
        return false;
    }
    // The floor of 1 keeps the division in VolumeText from dividing by 0.
    const int lot = std::max(GetLotSize(&stock->code, m_nLotArgument), 1);
    // Hong Kong and foreign-market trades skip the checks of a growing total; for Hong Kong the
    // volume belongs to the single trade and may well be smaller than the one before.
    const bool cumulative = marketClass != kMarketClassHongKong && marketClass != kMarketClassForeign &&
                            m_nLayout != kLayoutForex;
    if (cumulative) {
        // A total that falls has started again. It becomes the new base without a row, since the
        // unsigned subtraction would wrap to a huge volume: after 12000, a total of 300 adds
        // nothing and a following 500 counts 200.
        if (tick.volume < m_last.volume) {
            RememberTick(tick);
            return false;
        }
        if (tick.volume == m_last.volume) return false;
        // Less than a lot would show as 0. The base stays, so the volume is carried forward: from
        // 12000 with a lot of 100, a total of 12040 adds no row and 12110 then shows 1.
        if (marketClass == kMarketClassStock && tick.volume - m_last.volume < static_cast<std::uint32_t>(lot)) {
            return false;
        }
    }
    if (row < 0) row = m_nRowCount;
    // Cells lie row after row. With 3 columns and 30 cells, row 10 needs 33 cells, so the table
    // grows by 11 - 10 = 1 row.
    if ((row + 1) * m_nColumns > GetCellCount()) GrowRows(row + 1 - GetCellCount() / std::max(m_nColumns, 1));
    ++m_nRowCount;
    // With flag set, the first foreign-market trade becomes its own base, so the subtractions
    // below give 0 instead of the whole total.
    if (marketClass == kMarketClassForeign && flag && m_last.volume == 0) m_last.volume = tick.volume;
    if (GetMainData(m_pView) == nullptr) return true;
    if (previousClose == 0) previousClose = stock->referencePrice;
    SetCellText(0, row, TimeText(tick));
    SetCellText(1, row, FormatInteger(tick.price, previousClose, m_nPriceUnit, m_nPriceDecimals, 0));
    if (m_nLayout != kLayoutForex) SetCellText(2, row, VolumeText(tick, lot));
    if (m_nLayout == kLayoutTrades) {
        // Here extra is a running count of trades: 345 after 340 shows 5. A count that falls shows
        // 0, as the unsigned difference would wrap.
        const std::uint32_t trades = tick.extra > m_last.extra ? tick.extra - m_last.extra : 0;
        SetCellText(3, row, FormatUnsigned(trades, 0, 1, 0, rtable::kBlankSign));
    } else if (m_nLayout == kLayoutFutures) {
        // The cast to int lets a fall come out negative: 980 after 1000 is -20. With no earlier
        // value the change is 0 rather than the whole amount.
        const int change = m_last.extra != 0 ? static_cast<int>(tick.extra - m_last.extra) : 0;
        SetCellText(3, row, FormatInteger(change, 0, 1, 0, 0));
        CString kind;
        kind.Format(" %s",
                    GetFuturesTradeKindText(static_cast<int>(tick.volume - m_last.volume), change, tick.flag));
        kind.Replace("仓", "");
        SetCellText(4, row, kind);
    }
    RememberTick(tick);
    return true;
}

// The name in the first column is the key, compared without regard to case, so a repeated quote
// overwrites its own row. Only the first m_nRowCount rows are searched; cells left over beyond
// them are not matched.
void CDrawRTickDetail::AddRelatedIndex(const StockCode& code, const IndexQuoteModel& quote, int row,
                                       const CStockInfo& stock) {
    const CString name = !stock.NameView().empty() ? CString(stock.NameView()) : GetStockCodeText(&code);
    int at = -1;
    for (int r = 0; r < m_nRowCount && at < 0; ++r) {
        CString cell;
        GetCellText(r * m_nColumns, cell);
        if (cell.CompareNoCase(name) == 0) at = r;
    }
    if (at < 0) {
        at = row >= 0 ? row : m_nRowCount;
        // Only an appended row is counted; a caller that gives a row number looks after the count
        // itself.
        if (row < 0) ++m_nRowCount;
    }
    if ((at + 1) * m_nColumns > GetCellCount()) GrowRows(at + 1 - GetCellCount() / std::max(m_nColumns, 1));
    const std::int32_t close = stock.referencePrice;
    SetCellText(0, at, name);
    SetCellText(1, at, FormatInteger(quote.last, close, m_nPriceUnit, m_nPriceDecimals, 0));
    const int unit = GetPriceUnit(&code);
    const std::int32_t change = quote.last - close;
    // A change under 0.001 in price terms counts as none: with unit 1000 a change of 1 is shown,
    // with unit 10000 a change of 5 is not. Without a last price the difference would be the whole
    // close, so that shows as empty too.
    const bool shown = quote.last > 0 && std::fabs(static_cast<double>(change) / unit) >= 0.001;
    SetCellText(2, at, shown ? FormatInteger(change, 0, unit, static_cast<short>(GetRecordPriceDecimals(&stock)), 0)
                             : GetEmptyValueText());
}

// Lists the stocks of the panel stock's own market and writes their codes into one quote request.
// The stocks vector, if given, is appended to in the same order as the codes in the packet.
std::string CDrawRTickDetail::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    const CStockInfo* stock = GetStockInfo();
    CZelMainBase* main = GetMainData(m_pView);
    if (!IsIndexList() || main == nullptr) return {};
    ViewParamBlock query;
    query.secondWord = 0x100;
    query.stockCode = stock->code;
    std::vector<CStockInfo*> listed;
    int count = 0;
    main->GetStocks(&query, count, &listed, nullptr);
    const bool shenzhen = MarketKeyOf(stock->code.marketType) == kShenzhenIndexMarket;
    std::vector<const CStockInfo*> codes;
    // Entry 0 is left out in every market. For Shenzhen a list of 30 entries gives 1 to 5 and 19
    // to 29, so 16 codes.
    for (std::size_t entry = 1; entry < listed.size() && codes.size() < kMaxListedIndices; ++entry) {
        const bool skipped = shenzhen && entry >= kSkippedFirst && entry <= kSkippedLast;
        if (listed[entry] != nullptr && !skipped) codes.push_back(listed[entry]);
    }
    if (codes.empty()) return {};
    // Only the codes written are counted, so the server reads no empty slot.
    PacketWriter out = RequestWriter(kPacketQuotes, requestIndex, static_cast<std::int16_t>(codes.size()));
    for (const CStockInfo* listedStock : codes) {
        out.Put(listedStock->code);
        if (stocks != nullptr) stocks->push_back(listedStock);
    }
    return out.Take();
}

void CDrawRTickDetail::ScrollToEnd(CKxView* view) {
    SetScrollPos(view, m_nFirstColumn, m_nRowCount - m_nRowsPerGroup);
    if (IsVisible()) RepaintWhole(ViewOr(view));
}

// Quotes whose code has no stock record are passed over, as the name and the reference price come
// from that record.
void CDrawRTickDetail::TakeIndices(const PanelTicks& ticks) {
    for (const auto& [code, quote] : ticks.indices) {
        if (const CStockInfo* listed = FindStockByCode(&code, FALSE)) AddRelatedIndex(code, quote, -1, *listed);
    }
}

// Expects at least one trade in the set. A quote with an unchanged price adds no row and leaves
// m_last alone, so its volume is included in the next row's difference.
void CDrawRTickDetail::TakeQuoteTick(const PanelTicks& ticks, CKxView* view) {
    const TickRecord& tick = ticks.ticks.front();
    m_nLotArgument = ticks.lot;
    bool added = tick.price != m_last.price;
    // The depth market counts a trade by its volume.
    if (GetStockInfo()->code.marketType == PanelTicks::kSpecialFutures) added = tick.volume > m_last.volume;
    if (!added) return;
    ClearUpdateRect();
    // Asked before AddTick, which raises m_nRowCount and would make a list standing at its end
    // look scrolled up.
    const bool atEnd = m_nFirstRow == std::max(m_nRowCount - m_nRowsPerGroup, 0);
    const bool taken = AddTick(tick, -1, 0, FALSE);
    // AddTick may reject the trade without remembering it; the price is noted here all the same,
    // so the next quote is compared with this one.
    m_last.price = tick.price;
    // At the end, a rejected trade needs no drawing and an added one only its own row. In the
    // other cases the list jumps to its last rows.
    if (atEnd && (!taken || ShowAddedLastRow(view))) return;
    ScrollToEnd(view);
}

// Relies on the list having stood at its end before the row was added, so that one step is enough.
// An invisible list counts as done, since there is nothing to draw.
bool CDrawRTickDetail::ShowAddedLastRow(CKxView* view) {
    CKxView* target = ViewOr(view);
    if (target == nullptr || !IsVisible()) return true;
    // One group of rows of one height: a full list moves up a row, and
    // only the new row, with the line above it, is drawn.
    const int pitch = RowDef(0).size;
    if (m_nGroups != 1 || m_nRowsPerGroup <= 0 || pitch <= 0 || RowDef(m_nRowsPerGroup - 1).size != pitch) {
        return false;
    }
    const CRect values = DeflateRect(m_rect);
    const CRect rows(m_rect.left, values.top, m_rect.right, values.top + pitch * m_nRowsPerGroup);
    int shown = m_nRowCount - 1;
    if (shown >= m_nRowsPerGroup) {
        // With 20 rows of 16 pixels, the 21st row moves the picture up 16 pixels and the new row
        // takes place 19. If the view can't scroll, the position has already moved and the caller
        // repaints everything.
        SetScrollPos(target, m_nFirstColumn, m_nFirstRow + 1);
        if (target->ScrollObject(this, rows, -pitch) == 0) return false;
        shown = m_nRowsPerGroup - 1;
    }
    const int top = rows.top + shown * pitch;
    m_rcUpdate = CRect(rows.left, top - kRowLineRoom, rows.right, top + pitch);
    target->RepaintObject(this);
    return true;
}

// A negative lot keeps the one in use. The lot is taken even when the set doesn't replace the
// rows.
void CDrawRTickDetail::TakeList(const PanelTicks& ticks) {
    if (ticks.lot >= 0) m_nLotArgument = ticks.lot;
    if (!ticks.replaces) return;
    // The start values are the base for the first trade, so they must be in place before the loop.
    m_last = ticks.start;
    m_nRowCount = 0;
    for (const TickRecord& tick : ticks.ticks) AddTick(tick, -1, ticks.previousClose, FALSE);
}

// Pushed trades continue the list: only the book is replaced, while the remembered volume stays so
// that the first pushed trade is counted from the last row.
void CDrawRTickDetail::TakePushed(const PanelTicks& ticks, CKxView* view) {
    m_last.bid = ticks.start.bid;
    m_last.ask = ticks.start.ask;
    for (const TickRecord& tick : ticks.ticks) AddTick(tick, -1, 0, FALSE);
    ScrollToEnd(view);
}

void CDrawRTickDetail::ShowTakenList(CKxView* view) {
    // A list shorter than the one before (asked again for the page) must
    // not leave the scroll position past its last rows, showing none.
    const int end = std::max(m_nRowCount - m_nRowsPerGroup, 0);
    // With 50 rows and 20 to a group the end is 30: a first row of 10 leaves 40 rows and moves
    // there. If the new list has 15 rows, the end is 0 and an old first row of 20 is brought back
    // to it.
    if (m_nRowCount - m_nFirstRow > m_nRowsPerGroup || m_nFirstRow > end) {
        SetScrollPos(view, m_nFirstColumn, end);
        m_nSelColumn = 0;
        // Read after SetScrollPos, so the selection goes to the row now at the top.
        m_nSelRow = m_nFirstRow;
    }
    RepaintWhole(view);
}

// Quotes and pushes do their own drawing and return; whole lists and index answers go on to
// ShowTakenList.
void CDrawRTickDetail::TicksChanged(CKxView* view) {
    if (!ShowsPanelStock()) return;
    if (view == nullptr) view = GetView();
    const PanelTicks& ticks = m_pData->GetTicks();
    switch (ticks.kind) {
        case PanelTicks::Kind::kQuote: TakeQuoteTick(ticks, view); return;
        case PanelTicks::Kind::kPushed: TakePushed(ticks, view); return;
        // The count is kept, so known indices are updated in their rows and new ones are appended.
        case PanelTicks::Kind::kIndexPush:
            TakeIndices(ticks);
            if (IsVisible()) RepaintWhole(view);
            return;
        case PanelTicks::Kind::kIndices: {
            const int rows = m_nRowCount;
            // Counting from 0 makes the answer rewrite the rows from the top. If none of its codes
            // is known, the old count returns and the former rows stay.
            m_nRowCount = 0;
            TakeIndices(ticks);
            if (m_nRowCount == 0) m_nRowCount = rows;
            break;
        }
        case PanelTicks::Kind::kList: TakeList(ticks); break;
        case PanelTicks::Kind::kNone: return;
    }
    ShowTakenList(view);
}
