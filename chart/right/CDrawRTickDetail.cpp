#include "chart/right/CDrawRTickDetail.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "chart/core/CKxView.h"
#include "chart/core/PushPacketApi.h"
#include "chart/right/IndexQuoteModel.h"
#include "chart/right/RTableColours.h"
#include "chart/right/RTableText.h"
#include "chart/right/RightPanelData.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketCategoryNames.h"
#include "comm/MarketType.h"
#include "comm/MarketVocabulary.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/ServerFlags.h"
#include "comm/StockLookup.h"
#include "comm/TradingMinutes.h"
#include "disk/files/NowDataEnd.h"
#include "formula/CZelMainBase.h"
#include "formula/ViewParamBlock.h"
#include "foundation/CPublicData.h"
#include "foundation/ValueText.h"
#include "platform/base/ByteWriter.h"
#include "platform/core/CTime.h"
#include "platform/gdi/TextConstants.h"
#include "platform/net/CommEvent.h"

IMPLEMENT_DYNCREATE(CDrawRTickDetail, CDrawRTable)

namespace {

struct TickColumn {
    const char* title;
    WORD flags;
    int colourItem;  // 0: coloured by prefix
};

constexpr TickColumn kStockColumns[] = {
    {"  时间", 0x8A00, rtable::kTimeItem}, {"最新价", 0x0300, 0}, {"    手数", 0x1A00, rtable::kCurrentVolumeItem}};
constexpr TickColumn kTradeColumns[] = {{"时间", 0x8A00, rtable::kTimeItem},
                                        {"最新", 0x0300, 0},
                                        {"    手", 0x1A00, rtable::kCurrentVolumeItem},
                                        {"   笔", 0x8A00, rtable::kCurrentVolumeItem}};
constexpr TickColumn kFuturesColumns[] = {{"时间       时间", 0x8A00, rtable::kTimeItem},
                                          {"最新价", 0x0A00, 0},
                                          {"手数", 0x1A00, rtable::kCurrentVolumeItem},
                                          {"增仓", 0x8200, 0},
                                          {"开平", 0x8300, 0}};
constexpr TickColumn kForexColumns[] = {{"  时间", 0x8A00, rtable::kTimeItem},
                                        {"最新价", 0x0A00, rtable::kCurrentVolumeItem}};
constexpr TickColumn kIndexColumns[] = {{"  名称", 0x8300, 0}, {"最新价", 0x0A00, 0}, {"  涨跌", 0x1A00, 0}};

template <std::size_t N>
std::vector<TickColumn> Columns(const TickColumn (&columns)[N]) {
    return {columns, columns + N};
}

std::vector<TickColumn> ColumnsOf(int layout) {
    switch (layout) {
        case CDrawRTickDetail::kLayoutTrades: return Columns(kTradeColumns);
        case CDrawRTickDetail::kLayoutFutures: return Columns(kFuturesColumns);
        case CDrawRTickDetail::kLayoutForex: return Columns(kForexColumns);
        case CDrawRTickDetail::kLayoutIndexList: return Columns(kIndexColumns);
        default: return Columns(kStockColumns);
    }
}

// Where the tick lists lie in their answers.
constexpr std::size_t kQuoteTickCountAt = 152;
constexpr std::size_t kQuoteTicksAt = 156;
constexpr std::size_t kQuoteLotAt = 144;
constexpr std::size_t kListCountAt = 16;
constexpr std::size_t kListTicksAt = 20;
// A quote record: the other block's minute, second and trades, and the
// quote body's last price, volume, first bid and ask and lot argument.
constexpr std::size_t kRecordMinuteAt = 8;
constexpr std::size_t kRecordSecondAt = 10;
constexpr std::size_t kRecordTradesAt = 24;
constexpr std::size_t kRecordLastAt = 44;
constexpr std::size_t kRecordVolumeAt = 48;
constexpr std::size_t kRecordBidAt = 56;
constexpr std::size_t kRecordAskAt = 96;
constexpr std::size_t kRecordLotAt = 136;
constexpr std::size_t kRecordOpenInterestAt = 52;
constexpr std::size_t kRecordFuturesAskAt = 64;
constexpr std::size_t kRecordFuturesLotAt = 100;
constexpr std::size_t kRecordForexBidAt = 48;
constexpr std::size_t kRecordForexAskAt = 52;
constexpr std::size_t kRecordCommonSize = 32;
// The tick block of a pushed-ticks answer: code, count, ticks.
constexpr std::size_t kPushBlockCountAt = 8;
constexpr std::size_t kPushBlockTicksAt = 12;
constexpr WORD kShenzhenIndexMarket = 0x1200;
constexpr WORD kSpecialFutures = 0x5900;
constexpr int kSkippedFirst = 6;
constexpr int kSkippedLast = 18;
// How far above a row its separator line lies.
constexpr int kRowLineRoom = 2;

// Calls visit(code, record) for each quote record of an answer, in order,
// while the records lie inside it; a large-order push has none.
template <class Visit>
void ForEachQuoteRecord(const PacketReader& packet, Visit visit) {
    if (IsLargeOrderPush(packet)) return;
    const DWORD count = packet.Get<WORD>(16);
    std::size_t offset = kRequestHeaderSize;
    for (DWORD i = 0; i < count; ++i) {
        if (!packet.Holds(offset, kRecordCommonSize)) return;
        const StockCode code = packet.CodeAt(offset);
        const std::size_t size = kRecordCommonSize + static_cast<std::size_t>(GetNowDataEnd(&code));
        if (size == kRecordCommonSize || !packet.Holds(offset, size)) return;
        visit(code, packet.Slice(offset, size));
        offset += size;
    }
}

bool HasName(const CStockInfo* stock) { return stock != nullptr && !stock->NameView().empty(); }

}  // namespace

CDrawRTickDetail::CDrawRTickDetail() : CDrawRTickDetail(CRect()) {}

CDrawRTickDetail::CDrawRTickDetail(const RECT& rect) : CDrawRTable(rect) {
    AddStyle(kStyleNoView);
    if (GetPublicData()->TestDisplayFlags(1) == 0) RemoveStyle(kStyleBorderTop);
    SetTitle("[个股-右小图明]");
}

BOOL CDrawRTickDetail::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRTickDetail)); }

int CDrawRTickDetail::BuildRows(CKxView* view, int layout) {
    if (layout == m_nLayout) return 0;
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

void CDrawRTickDetail::SetStocks(const CStockInfo* records, int count, CKxView* view) {
    CDrawRTable::SetStocks(records, count, view);
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr || GetMainData(view) == nullptr) return;
    m_nRowCount = 0;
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

bool CDrawRTickDetail::TakesOnlyTraded() const {
    const CStockInfo* stock = GetStockInfo();
    const WORD type = stock != nullptr ? stock->code.marketType : 0;
    const int marketClass = MarketClassOf(type);
    return marketClass != kMarketClassForex && marketClass != kMarketClassForeign && (type & 0xFF00) != 0x2300;
}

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
        return GetEmptyValueText();
    } else {
        text = FormatUnsigned((tick.volume - m_last.volume) / static_cast<std::uint32_t>(lot), 0, 1, 0,
                              rtable::kBlankSign);
        if (text == GetEmptyValueText()) return text;
    }
    // The direction against the book before this trade.
    const std::int32_t bid = m_last.bid != 0 || m_last.ask != 0 ? m_last.bid : tick.bid;
    const std::int32_t ask = m_last.bid != 0 || m_last.ask != 0 ? m_last.ask : tick.ask;
    text.SetAt(0, tick.price <= bid ? '-' : (tick.price >= ask ? '+' : ' '));
    return text;
}

void CDrawRTickDetail::RememberTick(const TickRecord& tick) {
    m_last.extra = tick.extra;
    m_last.volume = tick.volume;
    m_last.bid = tick.bid;
    m_last.ask = tick.ask;
    m_last.price = tick.price;
    m_last.time = static_cast<std::int16_t>(tick.minuteIndex);
}

bool CDrawRTickDetail::AddTick(const TickRecord& tick, int row, std::int32_t previousClose, BOOL flag) {
    const CStockInfo* stock = GetStockInfo();
    if (tick.price <= 0 || stock == nullptr) return false;
    const WORD type = stock->code.marketType;
    const int marketClass = MarketClassOf(type);
    if (m_nLayout == kLayoutForex) {
        if (tick.price == m_last.price) return false;
        m_last.price = tick.price;
    } else if (tick.volume == 0 && m_nLayout != kLayoutFutures && (type & 0xFF00) != 0x2300) {
        return false;
    }
    const int lot = std::max(GetLotSize(&stock->code, m_nLotArgument), 1);
    const bool cumulative = marketClass != kMarketClassHongKong && marketClass != kMarketClassForeign &&
                            m_nLayout != kLayoutForex;
    if (cumulative) {
        if (tick.volume < m_last.volume) {
            RememberTick(tick);
            return false;
        }
        if (tick.volume == m_last.volume) return false;
        if (marketClass == kMarketClassStock && tick.volume - m_last.volume < static_cast<std::uint32_t>(lot)) {
            return false;
        }
    }
    if (row < 0) row = m_nRowCount;
    if ((row + 1) * m_nColumns > GetCellCount()) GrowRows(row + 1 - GetCellCount() / std::max(m_nColumns, 1));
    ++m_nRowCount;
    if (marketClass == kMarketClassForeign && flag && m_last.volume == 0) m_last.volume = tick.volume;
    if (GetMainData(m_pView) == nullptr) return true;
    if (previousClose == 0) previousClose = stock->referencePrice;
    SetCellText(0, row, TimeText(tick));
    SetCellText(1, row, FormatInteger(tick.price, previousClose, m_nPriceUnit, m_nPriceDecimals, 0));
    if (m_nLayout != kLayoutForex) SetCellText(2, row, VolumeText(tick, lot));
    if (m_nLayout == kLayoutTrades) {
        const std::uint32_t trades = tick.extra > m_last.extra ? tick.extra - m_last.extra : 0;
        SetCellText(3, row, FormatUnsigned(trades, 0, 1, 0, rtable::kBlankSign));
    } else if (m_nLayout == kLayoutFutures) {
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
        if (row < 0) ++m_nRowCount;
    }
    if ((at + 1) * m_nColumns > GetCellCount()) GrowRows(at + 1 - GetCellCount() / std::max(m_nColumns, 1));
    const std::int32_t close = stock.referencePrice;
    SetCellText(0, at, name);
    SetCellText(1, at, FormatInteger(quote.last, close, m_nPriceUnit, m_nPriceDecimals, 0));
    const int unit = GetPriceUnit(&code);
    const std::int32_t change = quote.last - close;
    const bool shown = quote.last > 0 && std::fabs(static_cast<double>(change) / unit) >= 0.001;
    SetCellText(2, at, shown ? FormatInteger(change, 0, unit, static_cast<short>(GetRecordPriceDecimals(&stock)), 0)
                             : GetEmptyValueText());
}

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
    for (std::size_t entry = 1; entry < listed.size() && codes.size() < kMaxListedIndices; ++entry) {
        const bool skipped = shenzhen && entry >= kSkippedFirst && entry <= kSkippedLast;
        if (listed[entry] != nullptr && !skipped) codes.push_back(listed[entry]);
    }
    if (codes.empty()) return {};
    // Only the codes written are counted, so the server reads no empty slot.
    plat::ByteWriter out;
    WriteRequestHeader(out, kPacketQuotes, requestIndex, static_cast<std::int16_t>(codes.size()));
    for (const CStockInfo* listedStock : codes) {
        out.Bytes(&listedStock->code, sizeof listedStock->code);
        if (stocks != nullptr) stocks->push_back(listedStock);
    }
    return out.Take();
}

void CDrawRTickDetail::ScrollToEnd(CKxView* view) {
    SetScrollPos(view, m_nFirstColumn, m_nRowCount - m_nRowsPerGroup);
    if (IsVisible()) RepaintWhole(ViewOr(view));
}

void CDrawRTickDetail::TakeIndexPush(const PacketReader& packet) {
    const WORD type = GetStockInfo()->code.marketType;
    ForEachQuoteRecord(packet, [&](const StockCode& code, const PacketReader& record) {
        const CStockInfo* listed = FindStockByCode(&code, FALSE);
        if ((code.marketType & 0xFFF0) != (type & 0xFFF0) || !IsIndexCodeType(code.marketType) || !HasName(listed)) {
            return;
        }
        AddRelatedIndex(code, IndexQuoteModel::Read(record, kRecordCommonSize), -1, *listed);
    });
}

bool CDrawRTickDetail::TakeIndexQuotes(const PacketReader& packet) {
    const int rows = m_nRowCount;
    m_nRowCount = 0;
    ForEachQuoteRecord(packet, [&](const StockCode& code, const PacketReader& record) {
        const CStockInfo* listed = FindStockByCode(&code, FALSE);
        const IndexQuoteModel quote = IndexQuoteModel::Read(record, kRecordCommonSize);
        if (IsIndexCodeType(code.marketType) && HasName(listed) && quote.last >= 1) {
            AddRelatedIndex(code, quote, -1, *listed);
        }
    });
    if (m_nRowCount == 0) m_nRowCount = rows;
    return true;
}

void CDrawRTickDetail::TakeQuotePush(const PacketReader& packet, CKxView* view) {
    PacketReader record(nullptr, 0);
    if (FindStockRecordVar(packet, &record) < 0) return;
    const int marketClass = MarketClass();
    TickRecord tick;
    tick.minuteIndex = record.Get<WORD>(kRecordMinuteAt);
    tick.second = record.Get<BYTE>(kRecordSecondAt);
    tick.price = record.Get<std::int32_t>(kRecordLastAt);
    bool added = tick.price != m_last.price;
    if (marketClass == kMarketClassFutures || marketClass == kMarketClassForeign) {
        tick.volume = record.Get<std::uint32_t>(kRecordVolumeAt);
        tick.extra = record.Get<std::uint32_t>(kRecordOpenInterestAt);
        tick.bid = record.Get<std::int32_t>(kRecordBidAt);
        tick.ask = record.Get<std::int32_t>(kRecordFuturesAskAt);
        m_nLotArgument = record.Get<WORD>(kRecordFuturesLotAt);
        // The depth market counts a trade by its volume.
        if (GetStockInfo()->code.marketType == kSpecialFutures) added = tick.volume > m_last.volume;
    } else if (marketClass == kMarketClassForex) {
        tick.bid = record.Get<std::int32_t>(kRecordForexBidAt);
        tick.ask = record.Get<std::int32_t>(kRecordForexAskAt);
        m_nLotArgument = 0;
    } else {
        tick.volume = record.Get<std::uint32_t>(kRecordVolumeAt);
        tick.bid = record.Get<std::int32_t>(kRecordBidAt);
        tick.ask = record.Get<std::int32_t>(kRecordAskAt);
        tick.extra = record.Get<std::uint32_t>(kRecordTradesAt);
        m_nLotArgument = record.Get<WORD>(kRecordLotAt);
    }
    if (!added) return;
    ClearUpdateRect();
    const bool atEnd = m_nFirstRow == std::max(m_nRowCount - m_nRowsPerGroup, 0);
    const bool taken = AddTick(tick, -1, 0, FALSE);
    m_last.price = tick.price;
    if (atEnd && (!taken || ShowAddedLastRow(view))) return;
    ScrollToEnd(view);
}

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
        SetScrollPos(target, m_nFirstColumn, m_nFirstRow + 1);
        if (target->ScrollObject(this, rows, -pitch) == 0) return false;
        shown = m_nRowsPerGroup - 1;
    }
    const int top = rows.top + shown * pitch;
    m_rcUpdate = CRect(rows.left, top - kRowLineRoom, rows.right, top + pitch);
    target->RepaintObject(this);
    return true;
}

int CDrawRTickDetail::TickCount(const PacketReader& packet, std::size_t countAt, std::size_t ticksAt) {
    const auto count = packet.Get<std::int32_t>(countAt);
    const std::size_t room = packet.Length() > ticksAt ? (packet.Length() - ticksAt) / TickRecord::kSize : 0;
    if (count > 0 && static_cast<std::size_t>(count) > room) packet.LogMalformed();
    return static_cast<int>(std::min<std::size_t>(std::max(count, 0), room));
}

void CDrawRTickDetail::TakeTickList(const PacketReader& packet, std::size_t countAt, std::size_t ticksAt, int most) {
    const int count = TickCount(packet, countAt, ticksAt);
    if (count <= 0) return;
    int first = std::max(count - most, 0);
    // The latest ticks start anywhere in the day: their first one is only
    // what the next one's volume is counted from.
    if (packet.Type() == kPacketRecentTicks && count >= 2) first = std::max(first, 1);
    const TickRecord head = TickRecord::Read(packet, ticksAt + first * TickRecord::kSize);
    m_last = LastTick();
    m_last.bid = head.bid;
    m_last.ask = head.ask;
    // The first tick shown trades its own volume, not the day's total up
    // to it, when earlier ticks are left out.
    if (first > 0) m_last.volume = TickRecord::Read(packet, ticksAt + (first - 1) * TickRecord::kSize).volume;
    m_nRowCount = 0;
    const bool onlyTraded = TakesOnlyTraded();
    const bool special = GetStockInfo()->code.marketType == kSpecialFutures;
    std::uint32_t previousVolume = 0;
    for (int i = first; i < count; ++i) {
        const TickRecord tick = TickRecord::Read(packet, ticksAt + i * TickRecord::kSize);
        const bool repeated = special && i > first && tick.volume == previousVolume;
        previousVolume = tick.volume;
        if ((onlyTraded && tick.volume == 0) || repeated) continue;
        AddTick(tick, -1, 0, FALSE);
    }
}

void CDrawRTickDetail::TakePastDay(const PacketReader& packet) {
    const int count = TickCount(packet, kListCountAt, kListTicksAt);
    if (count <= 0) return;
    const TickRecord head = TickRecord::Read(packet, kListTicksAt);
    const TickRecord tail = TickRecord::Read(packet, kListTicksAt + (count - 1) * TickRecord::kSize);
    m_last = LastTick();
    m_last.volume = tail.volume != 0 ? head.volume : 0;
    m_last.bid = head.bid;
    m_last.ask = head.ask;
    m_last.extra = head.extra;
    m_nRowCount = 0;
    const bool onlyTraded = TakesOnlyTraded();
    for (int i = 0; i < count; ++i) {
        const TickRecord tick = TickRecord::Read(packet, kListTicksAt + i * TickRecord::kSize);
        if (!onlyTraded || tick.volume != 0) AddTick(tick, -1, RightPanelData::ShownDayPreviousClose(), FALSE);
    }
}

void CDrawRTickDetail::TakeTickPush(const PacketReader& packet, CKxView* view) {
    const int at = FindStockRecord24(packet);
    if (at < 0) return;
    const std::size_t block = kRequestHeaderSize + static_cast<std::size_t>(at);
    const int count = TickCount(packet, block + kPushBlockCountAt, block + kPushBlockTicksAt);
    if (count <= 0) return;
    const TickRecord head = TickRecord::Read(packet, block + kPushBlockTicksAt);
    m_last.bid = head.bid;
    m_last.ask = head.ask;
    const bool onlyTraded = TakesOnlyTraded();
    for (int i = 0; i < count; ++i) {
        const TickRecord tick = TickRecord::Read(packet, block + kPushBlockTicksAt + i * TickRecord::kSize);
        if (!onlyTraded || tick.volume != 0) AddTick(tick, -1, 0, FALSE);
    }
    ScrollToEnd(view);
}

void CDrawRTickDetail::OnCommData(const CommEvent* answer, CKxView* view) {
    const PacketReader packet = PacketReader::Of(answer);
    if (!packet.IsComplete() || !packet.IsCurrent() || GetStockInfo() == nullptr) return;
    if (view == nullptr) view = GetView();
    const bool history = HasStyle(kStyleHistory) != FALSE;
    const bool delayed = MarketClass() == kMarketClassHongKong && HkQuoteDelay.load() != 0;
    switch (packet.Type()) {
        case kPacketCodeList:
            if (history || MarketClass() == kMarketClassHongKong) return;
            if (IsIndexList()) {
                TakeIndexPush(packet);
                if (IsVisible()) RepaintWhole(view);
            } else {
                TakeQuotePush(packet, view);
            }
            return;
        case kPacketMinutePush:
            if (!history && !delayed) TakeTickPush(packet, view);
            return;
        default: break;
    }
    if (!IsAnswerForStock(packet, GetStockInfo())) return;
    switch (packet.Type()) {
        case kPacketQuotes:
            if (history || !IsIndexList()) return;
            TakeIndexQuotes(packet);
            break;
        case kPacketQuoteTicks:
            if (history || delayed) return;
            m_nLotArgument = packet.Get<WORD>(kQuoteLotAt);
            TakeTickList(packet, kQuoteTickCountAt, kQuoteTicksAt, kMaxQuoteTicks);
            break;
        case kPacketTicks:
        case kPacketRecentTicks:
            if (history || delayed) return;
            TakeTickList(packet, kListCountAt, kListTicksAt, INT_MAX);
            break;
        case kPacketTickRange:
            if (!history) return;
            TakePastDay(packet);
            break;
        default: return;
    }
    if (m_nRowCount - m_nFirstRow > m_nRowsPerGroup) {
        SetScrollPos(view, m_nFirstColumn, m_nRowCount - m_nRowsPerGroup);
        m_nSelColumn = 0;
        m_nSelRow = m_nFirstRow;
    }
    RepaintWhole(view);
}
