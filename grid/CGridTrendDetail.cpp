/*
 * Builds one stock's list of trades from answers and pushes and fills the grid rows from it. A
 * full answer goes through a filter chosen by market class, which mostly turns cumulative volumes
 * into volumes per trade; later ticks are appended one at a time. NoteArrival adds one entry of
 * display values for each stored tick, so m_ticks and m_arrivals must stay the same length and in
 * the same order. The last cumulative volume links the two paths: the answer sets it, and each
 * accepted push counts its own volume from it.
 */
#include "grid/CGridTrendDetail.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketType.h"
#include "comm/MarketVocabulary.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/TradingMinutes.h"
#include "foundation/ValueText.h"
#include "platform/afx/MessageMap.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/core/CTime.h"
#include "platform/net/CommEvent.h"

IMPLEMENT_DYNCREATE(CGridTrendDetail, CGridTableDetailBase)

namespace {

constexpr WORD kTimeField = 11000;
constexpr WORD kPriceField = 11001;
constexpr WORD kChangeField = 11002;
constexpr WORD kBidField = 11003;
constexpr WORD kAskField = 11004;
constexpr WORD kVolumeField = 11005;
constexpr WORD kInterestField = 11007;
constexpr WORD kTradeKindField = 11008;

// The market whose ticks may come out of order within a minute.
constexpr WORD kReorderedMarket = 0x5900;
constexpr WORD kHongKongAllTicksMarket = 0x2300;
constexpr int kForexRowBlocks = 3;
constexpr char kOrdinaryTradeType = 'A';

// The growth of a cumulative volume; a shrink counts as none.
std::uint32_t Growth(std::uint32_t now, std::uint32_t before) { return now > before ? now - before : 0; }

bool IsContractClass(WORD marketClass) { return marketClass == kMarketClassFutures || marketClass == kMarketClassForeign; }

// Judges a price by the quotes of the tick before it. With a previous bid of 1000 and ask of 1002,
// a price of 1000 gives '-', 1002 gives '+' and 1001 a blank. The bid is tested first and wins
// when both tests hold.
char DirectionMark(const TickRecord& tick, const TickRecord& previous) {
    if (tick.price <= previous.bid) return '-';
    if (tick.price >= previous.ask) return '+';
    return ' ';
}

}  // namespace

CGridTrendDetail::CGridTrendDetail(CWnd* owner) : CGridTableDetailBase(owner) {}

CGridTrendDetail::~CGridTrendDetail() = default;

void CGridTrendDetail::SetStockRecord(const PageInfo& record) {
    CGridTableDetailBase::SetStockRecord(record);
    // FillRow divides by the lot size, so it is held at 1 or more.
    if (const CStockInfo* stock = GetCurrentStock()) m_lotSize = std::max(GetLotSize(&stock->code, 0), 1);
}

void CGridTrendDetail::OnColumnsChanged(const CString& scheme) {
    DeleteColumnItems(-1, -1);
    for (WORD field : {kTimeField, kPriceField, kChangeField}) AddFieldColumn(field);
    if (MarketClass() == kMarketClassForex) {
        SetRowBlocks(kForexRowBlocks);
    } else {
        for (WORD field : {kBidField, kAskField, kVolumeField}) AddFieldColumn(field);
        if (MarketClass() == kMarketClassFutures) {
            AddFieldColumn(kInterestField);
            AddFieldColumn(kTradeKindField);
        }
    }
    // Calls CKxGridTable directly, passing over the version of CGridTableDetailBase, once the
    // columns for this market class are in place.
    CKxGridTable::OnColumnsChanged(scheme);
}

void CGridTrendDetail::OnAnswer(const PacketReader& answer) {
    if (!TakesAnswer()) return;
    std::vector<TickRecord>& ticks = m_answerTicks;
    switch (answer.Type()) {
    case kPacketCodeList: {
        PacketReader record(nullptr, 0);
        // Hong Kong is left out here because its new trades are appended from the minute push
        // below.
        if (MarketClass() != kMarketClassHongKong && FindPushedRecord(answer, record)) AppendPush(record);
        return;
    }
    case kPacketMinutePush:
        if (ReadBlockTicks(answer, ticks)) {
            m_lotSize = std::max(GetLotSize(&GetCurrentStock()->code, 0), 1);
            AppendTicks(ticks);
        }
        return;
    case kPacketTicks: {
        if (!IsAnswerForCode(answer, GetCurrentStock()) || !IsMyAnswer(answer)) return;
        const int count = answer.Get<std::int32_t>(16);
        // An answer without ticks leaves the list as it is. TakeForeignTicks and TakeStockTicks
        // read the first or last tick unchecked, so they need at least one.
        if (count < 1 || !ReadTicks(answer, kRequestHeaderSize, count, ticks)) return;
        TakeTicks(ticks);
        return;
    }
    default:
        return;
    }
}

// Empties both parallel lists and forgets the tick that the next arrival would be compared with.
// The cumulative volume is not touched here; each branch of TakeTicks sets it anew.
void CGridTrendDetail::ClearRecords() {
    m_ticks.clear();
    m_arrivals.clear();
    m_lastArrived.reset();
    m_lastShownPrice = 0;
}

// Must run exactly once for each stored tick, in order of arrival, or the two lists lose step. The
// first tick has nothing to compare with, so its mark stays blank and hasPrevious false.
void CGridTrendDetail::NoteArrival(const TickRecord& tick) {
    ArrivalValues values;
    if (m_lastArrived) {
        values.mark = DirectionMark(tick, *m_lastArrived);
        values.hasPrevious = true;
        // The unsigned difference is read as signed, so open interest falling from 1000 to 990
        // gives -10.
        values.interestChange = static_cast<std::int32_t>(tick.extra - m_lastArrived->extra);
    }
    // Prices of 0, 1050 and 0 are shown as 0, 1050 and 1050. The leading 0 stays, and FillRow puts
    // the previous close in its place.
    values.price = tick.price != 0 ? tick.price : m_lastShownPrice;
    m_arrivals.push_back(values);
    m_lastArrived = tick;
    m_lastShownPrice = values.price;
}

void CGridTrendDetail::TakeTicks(const std::vector<TickRecord>& ticks) {
    ClearRecords();
    switch (MarketClass()) {
    case kMarketClassHongKong:
        TakeHongKongTicks(ticks);
        break;
    case kMarketClassForex:
    case kMarketClassForeign:
        TakeForeignTicks(ticks);
        break;
    default:
        TakeStockTicks(ticks);
        break;
    }
    // Arrival values wait until the filter is done, because TakeForeignTicks may take stored ticks
    // out again.
    for (const TickRecord& tick : m_ticks) NoteArrival(tick);
    UpdateRowCount(static_cast<int>(m_ticks.size()));
}

void CGridTrendDetail::TakeHongKongTicks(const std::vector<TickRecord>& ticks) {
    // The mask ignores the low four bits, so types 0x2300 to 0x230F keep ticks without volume too.
    const bool all = (MarketType() & 0xFFF0) == kHongKongAllTicksMarket;
    for (const TickRecord& tick : ticks) {
        if (tick.volume != 0 || all) m_ticks.push_back(tick);
    }
    m_lastCumulativeVolume = 0;
}

// Stores the growth between neighbouring ticks of the answer. Cumulative volumes of 100, 130, 130
// and 150 become 0, 30, 0 and 20; the reordered market drops the third. The first tick gets 0
// because nothing before it tells how much of its total was its own trade.
void CGridTrendDetail::TakeForeignTicks(const std::vector<TickRecord>& ticks) {
    TickRecord first = ticks.front();
    m_lastCumulativeVolume = first.volume;
    first.volume = 0;
    m_ticks.push_back(first);
    const bool reordered = MarketType() == kReorderedMarket;
    for (std::size_t k = 1; k < ticks.size(); ++k) {
        const TickRecord& tick = ticks[k];
        const TickRecord& previous = ticks[k - 1];
        if (tick.minuteIndex < previous.minuteIndex) continue;
        if (reordered) {
            // When the seconds run backwards within a minute, the ticks stored for that minute are
            // discarded and the minute starts again from this tick, provided its volume has grown.
            if (tick.minuteIndex == previous.minuteIndex && tick.second < previous.second) {
                while (!m_ticks.empty() && m_ticks.back().minuteIndex == tick.minuteIndex) m_ticks.pop_back();
            }
            if (tick.volume <= previous.volume) continue;
        }
        TickRecord stored = tick;
        stored.volume = Growth(tick.volume, previous.volume);
        m_ticks.push_back(stored);
        m_lastCumulativeVolume = tick.volume;
    }
}

void CGridTrendDetail::TakeStockTicks(const std::vector<TickRecord>& ticks) {
    // A price change without volume is listed only at the close.
    const int lastMinute = GetTradingMinuteCount(MarketType()) - 1;
    const TickRecord* previous = nullptr;
    for (const TickRecord& tick : ticks) {
        bool stored = false;
        // A changed volume counts as a trade only if it grew by at least one lot. The 64-bit
        // difference makes a shrink negative, where unsigned arithmetic would wrap it to a huge
        // trade.
        if (previous != nullptr && tick.volume != previous->volume) {
            stored = static_cast<std::int64_t>(tick.volume) - previous->volume >= m_lotSize;
        } else if (previous == nullptr && tick.volume > 0) {
            stored = true;
        } else {
            // Reached when the volume is unchanged or the first tick has none. With 240 trading
            // minutes, a new price is then stored only from minute index 239 on.
            stored = !(previous != nullptr && previous->price == tick.price) && tick.minuteIndex >= lastMinute;
        }
        if (stored) {
            TickRecord trade = tick;
            trade.volume = previous != nullptr ? Growth(tick.volume, previous->volume) : tick.volume;
            m_ticks.push_back(trade);
        }
        // Moves on even past a tick that was not stored. With a lot of 100, totals of 1000, 1050
        // and 1200 skip the second tick and store 150 for the third.
        previous = &tick;
    }
    // Taken from the last tick of the answer, stored or not, so that the next push counts from the
    // newest total.
    m_lastCumulativeVolume = ticks.back().volume;
}

void CGridTrendDetail::AppendTicks(const std::vector<TickRecord>& ticks) {
    for (const TickRecord& tick : ticks) {
        // Only minutes are compared: a tick of the same minute is accepted, while an older one
        // ends the whole block.
        if (!m_ticks.empty() && tick.minuteIndex < m_ticks.back().minuteIndex) return;
        AppendTick(tick);
    }
}

void CGridTrendDetail::AppendPush(const PacketReader& record) {
    const WORD marketClass = MarketClass();
    const auto cumulative = record.Get<std::uint32_t>(kPushVolume);
    // Forex and foreign pushes can bring a new quote without volume, so only the other classes
    // need a changed, nonzero total.
    if (marketClass != kMarketClassForex && marketClass != kMarketClassForeign) {
        if (cumulative == 0 || cumulative == m_lastCumulativeVolume) return;
        // Without this baseline, a first total of 52000 would be listed as a single trade of
        // 52000.
        if (marketClass == kMarketClassFutures && m_lastCumulativeVolume == 0) {
            // The first push after a reset only sets where trades count from.
            m_lastCumulativeVolume = cumulative;
            return;
        }
    }
    const auto second = record.Get<WORD>(kPushSecond);
    if (MarketType() == kReorderedMarket) {
        if (cumulative <= m_lastCumulativeVolume) return;
    } else {
        // A push repeating the last second is dropped before the total is updated, so its volume
        // goes to the next accepted one. After a total of 1000, a 1040 in the same second is
        // skipped and a later 1100 is listed as 100.
        if (second == m_lastPushedSecond) return;
        m_lastPushedSecond = second;
    }
    const bool contract = IsContractClass(marketClass);
    TickRecord tick;
    tick.minuteIndex = record.Get<WORD>(kPushMinute);
    tick.second = static_cast<BYTE>(second & 0xFF);
    tick.price = record.Get<std::int32_t>(kPushPrice);
    tick.bid = record.Get<std::int32_t>(kPushBid);
    tick.ask = PushedAsk(record, marketClass);
    if (contract) tick.extra = record.Get<std::uint32_t>(kPushInterest);
    // The growth must be taken before the total is overwritten on the next line.
    tick.volume = Growth(cumulative, m_lastCumulativeVolume);
    m_lastCumulativeVolume = cumulative;
    AppendTick(tick);
}

void CGridTrendDetail::AppendTick(const TickRecord& tick) {
    m_ticks.push_back(tick);
    NoteArrival(tick);
    // The row comes last because FillRow reads both the tick and its arrival values.
    AppendRecordRow();
}

void CGridTrendDetail::RedrawPage(const PageEntry* page) {
    // The first row of a page shows its whole time.
    m_lastMinuteShown = -1;
    // The cached clock is keyed by minute index alone, so it is dropped on each redraw rather than
    // reused for a stock of another market.
    m_minuteClock = MinuteClock();
    CGridTableDetailBase::RedrawPage(page);
}

bool CGridTrendDetail::ClockOfMinute(WORD minuteIndex, int& hour, int& minute) {
    // Making a time reads the time zone each call: rows of a minute share it.
    if (m_minuteClock.minuteIndex != minuteIndex) {
        CTime time;
        // On failure the cache and both outputs stay unchanged; TimeText then returns an empty
        // text and FillRow leaves the row out.
        if (!MinuteIndexToTime(time, MarketType(), minuteIndex, FALSE)) return false;
        m_minuteClock = {minuteIndex, time.GetHour(), time.GetMinute()};
    }
    hour = m_minuteClock.hour;
    minute = m_minuteClock.minute;
    return true;
}

CString CGridTrendDetail::TimeText(const TickRecord& tick) {
    CString text;
    // For Hong Kong the low byte of extra is a trade type letter. A type other than 'A' always
    // gets the full time with the letter after it: a clock of 570 and type X give "09:30X".
    if (MarketClass() == kMarketClassHongKong && static_cast<char>(tick.extra & 0xFF) != kOrdinaryTradeType) {
        const int clock = MinuteIndexToClock(MarketType(), tick.minuteIndex, nullptr);
        text.Format("%02d:%02d%c", clock / 60, clock % 60, static_cast<char>(tick.extra & 0xFF));
        return text;
    }
    int hour = 0;
    int minute = 0;
    if (!ClockOfMinute(tick.minuteIndex, hour, minute)) return text;
    // Within the minute of the row above, only the seconds are shown, as blanks and ".07". Second
    // 0 shows the full time again.
    if (tick.minuteIndex == m_lastMinuteShown && tick.second != 0) {
        text.Format("% 3s.%02d", "", tick.second);
    } else {
        text.Format("%02d:%02d", hour, minute);
    }
    return text;
}

int CGridTrendDetail::FillRow(int row, int dataRow, const RowFormat& format) {
    // Data rows are counted with the fixed rows, so those come off before the lists are indexed.
    const int index = dataRow - GetFixedRowCount();
    if (GetCurrentStock() == nullptr || index < 0 || index >= static_cast<int>(m_ticks.size())) return 0;
    const TickRecord& tick = m_ticks[static_cast<std::size_t>(index)];
    const ArrivalValues& arrival = m_arrivals[static_cast<std::size_t>(index)];
    const CString time = TimeText(tick);
    if (time.IsEmpty()) return 0;
    const std::int32_t price = arrival.price != 0 ? arrival.price : format.previousClose;
    const auto decimals = static_cast<short>(format.priceDecimals);
    PutCell(row, kTimeField, time);
    PutCell(row, kPriceField, FormatIntText(price, format.previousClose, format.priceUnit, decimals, 0));
    PutCell(row, kChangeField, FormatIntText(price - format.previousClose, 0, format.priceUnit, decimals, 0));
    PutCell(row, kBidField, FormatIntText(tick.bid, format.previousClose, format.priceUnit, decimals, 0));
    PutCell(row, kAskField, FormatIntText(tick.ask, format.previousClose, format.priceUnit, decimals, 0));
    const CString volume = FormatUIntText(tick.volume / static_cast<unsigned>(m_lotSize), 0, 1, 0, 0);
    // The mark replaces the first character of the volume text, so its length does not change. A
    // volume of 1250 with a lot of 100 is shown as 12.
    PutCell(row, kVolumeField, CString(arrival.mark) + volume.Mid(1, volume.GetLength() - 1));
    if (MarketClass() == kMarketClassFutures) {
        CString interest = " ";
        CString kind = " ";
        if (arrival.hasPrevious) {
            interest.Format("%d", arrival.interestChange);
            // The kind is worked out from the undivided volume, not from the lots shown.
            kind.Format(" %s", GetFuturesTradeKindText(static_cast<int>(tick.volume), arrival.interestChange, tick.flag));
        }
        PutCell(row, kInterestField, interest);
        PutCell(row, kTradeKindField, kind);
    }
    // Set after TimeText has used the old value. The next row's time depends on it, so rows must
    // be filled from top to bottom.
    m_lastMinuteShown = tick.minuteIndex;
    return 1;
}

// The key depends on this tick alone, so the previous one goes unnamed. Volume sorts by the
// undivided figure, which separates trades showing the same number of lots. A field without a case
// gives every tick the key 0.
double CGridTrendDetail::GetSortValue(const TickRecord& tick, const TickRecord*, int fieldId) const {
    const int previousClose = GetCurrentStock() != nullptr ? GetCurrentStock()->referencePrice : 0;
    switch (fieldId) {
    // The minute, then the second within it.
    case kTimeField: return tick.minuteIndex * 256.0 + tick.second;
    case kPriceField: return tick.price;
    case kChangeField: return static_cast<double>(tick.price) - previousClose;
    case kBidField: return tick.bid;
    case kAskField: return tick.ask;
    case kVolumeField: return tick.volume;
    case kInterestField: return tick.extra;
    default: return 0;
    }
}

void CGridTrendDetail::SortRecords(int fieldId) {
    // Keys are all worked out before the ticks move: the tick before is
    // the one before in the list. The values worked out on arrival move
    // with their ticks.
    std::vector<std::size_t> order(m_ticks.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    SortByKey(order, [&](std::size_t k) { return GetSortValue(m_ticks[k], k > 0 ? &m_ticks[k - 1] : nullptr, fieldId); });
    std::vector<TickRecord> ticks;
    std::vector<ArrivalValues> arrivals;
    ticks.reserve(order.size());
    arrivals.reserve(order.size());
    // An order of 2, 0, 1 puts the old third tick first, and its arrival values with it.
    // m_lastArrived is left alone, so the next push is still compared with the newest tick and not
    // with the last row.
    for (const std::size_t k : order) {
        ticks.push_back(m_ticks[k]);
        arrivals.push_back(m_arrivals[k]);
    }
    m_ticks.swap(ticks);
    m_arrivals.swap(arrivals);
    // The base class runs last, when both lists already have their new order.
    CGridTableDetailBase::SortRecords(fieldId);
}
