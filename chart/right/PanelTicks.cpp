/*
 * Turns one packet into the trades or index quotes that the tick lists take. FromAnswer tries the
 * pushes first, which are searched for the stock, and then the answers made for a single code;
 * each type goes to one reader, which sets kind and fills ticks or indices. The readers leave out
 * trades without volume where TakesOnlyTraded says so, and start gives the list what its first
 * trade is compared with. ListRun and PushedRun hand out the same ticks unfiltered.
 */
#include "chart/right/PanelTicks.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "chart/core/CKxBase.h"
#include "chart/core/PushPacketApi.h"
#include "chart/right/RightPanelData.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/ServerFlags.h"
#include "comm/StockLookup.h"
#include "disk/files/NowDataEnd.h"

namespace {

// Where the tick lists lie in their answers.
constexpr std::size_t kQuoteLotAt = trendlayout::kQuoteBodyAt + offsetof(StockQuoteBody, lot);
constexpr std::size_t kListCountAt = trendlayout::kTickListCountAt;
constexpr std::size_t kListTicksAt = trendlayout::kTickListAt;
// A quote record's fields of the futures' and foreign exchange's bodies.
constexpr std::size_t kRecordFuturesBidAt = quotelayout::kBodyAt + offsetof(FuturesQuoteBody, bid);
constexpr std::size_t kRecordFuturesAskAt = quotelayout::kBodyAt + offsetof(FuturesQuoteBody, ask);
constexpr std::size_t kRecordFuturesLotAt = quotelayout::kBodyAt + offsetof(FuturesQuoteBody, serverLot);
constexpr std::size_t kRecordForexBidAt = quotelayout::kBodyAt + offsetof(ForexQuoteBody, bid);
constexpr std::size_t kRecordForexAskAt = quotelayout::kBodyAt + offsetof(ForexQuoteBody, ask);

// Calls visit(code, record) for each quote record of an answer, in order,
// while the records lie inside it; a large-order push has none.
template <class Visit>
void ForEachQuoteRecord(const PacketReader& packet, Visit visit) {
    if (IsLargeOrderPush(packet)) return;
    const DWORD count = packet.Get<WORD>(offsetof(RequestHeader, count));
    std::size_t offset = kRequestHeaderSize;
    for (DWORD i = 0; i < count; ++i) {
        // The fixed part must lie in the packet before the code can be read, and only the code
        // tells how long the whole record is; hence two length tests.
        if (!packet.Holds(offset, quotelayout::kBodyAt)) return;
        const StockCode code = packet.CodeAt(offset);
        const std::size_t size = quotelayout::kBodyAt + static_cast<std::size_t>(GetNowDataEnd(&code));
        // A body length of 0 means the size of the record is unknown, so the next one cannot be
        // found and the walk ends. Records visited before that stay taken.
        if (size == quotelayout::kBodyAt || !packet.Holds(offset, size)) return;
        visit(code, packet.Slice(offset, size));
        offset += size;
    }
}

bool HasName(const StockCode& code) {
    const CStockInfo* stock = FindStockByCode(&code, FALSE);
    return stock != nullptr && !stock->NameView().empty();
}

// The count of ticks a list may hold, cut to what the packet carries.
int TickCount(const PacketReader& packet, std::size_t countAt, std::size_t ticksAt) {
    const auto count = packet.Get<std::int32_t>(countAt);
    // The comparison comes before the subtraction because the lengths are unsigned: a packet
    // shorter than ticksAt would otherwise wrap round to a huge room.
    const std::size_t room = packet.Length() > ticksAt ? (packet.Length() - ticksAt) / TickRecord::kSize : 0;
    if (count > 0 && static_cast<std::size_t>(count) > room) packet.LogMalformed();
    // A count of 50 with room for 30 gives 30, and a negative count gives 0, so callers may index
    // every tick below the result.
    return static_cast<int>(std::min<std::size_t>(std::max(count, 0), room));
}

TickRecord TickAt(const PacketReader& packet, std::size_t ticksAt, int i) {
    return TickRecord::Read(packet, ticksAt + static_cast<std::size_t>(i) * TickRecord::kSize);
}

std::vector<TickRecord> Run(const PacketReader& packet, std::size_t countAt, std::size_t ticksAt) {
    const int count = TickCount(packet, countAt, ticksAt);
    std::vector<TickRecord> ticks;
    ticks.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) ticks.push_back(TickAt(packet, ticksAt, i));
    return ticks;
}

// A list of count ticks at offset (0x0305, 0x0601, 0x0603), its last
// most shown.
void ReadList(const PacketReader& packet, WORD type, std::size_t countAt, std::size_t ticksAt, int most,
              PanelTicks* out) {
    out->kind = PanelTicks::Kind::kList;
    const int count = TickCount(packet, countAt, ticksAt);
    // kind is already set but replaces stays false, which tells the list to keep its rows.
    if (count <= 0) return;
    out->replaces = true;
    // Of 50 ticks with most 18, first is 32: ticks 32 to 49 are shown, and tick 31 supplies the
    // volume that tick 32 is counted from. With INT_MAX the difference is negative and nothing is
    // cut.
    int first = std::max(count - most, 0);
    // The latest ticks start anywhere in the day: their first one is only
    // what the next one's volume is counted from (a whole day's list
    // starts with a tick of nothing traded).
    if (packet.Type() == kPacketRecentTicks && count >= 2) first = std::max(first, 1);
    const TickRecord head = TickAt(packet, ticksAt, first);
    out->start.bid = head.bid;
    out->start.ask = head.ask;
    // The first tick shown trades its own volume, not the day's total up
    // to it, when earlier ticks are left out.
    if (first > 0) out->start.volume = TickAt(packet, ticksAt, first - 1).volume;
    const bool onlyTraded = PanelTicks::TakesOnlyTraded(type);
    const bool special = type == PanelTicks::kSpecialFutures;
    std::uint32_t previousVolume = 0;
    for (int i = first; i < count; ++i) {
        const TickRecord tick = TickAt(packet, ticksAt, i);
        // In the special futures market a tick that repeats the running volume is no new trade: of
        // volumes 10, 10, 15 the second is dropped. The first tick has none before it to repeat,
        // hence i > first.
        const bool repeated = special && i > first && tick.volume == previousVolume;
        // Updated before the skip, so that a dropped tick still counts as the predecessor of the
        // next.
        previousVolume = tick.volume;
        if ((onlyTraded && tick.volume == 0) || repeated) continue;
        out->ticks.push_back(tick);
    }
}

void ReadPastDay(const PacketReader& packet, WORD type, PanelTicks* out) {
    out->kind = PanelTicks::Kind::kList;
    const int count = TickCount(packet, kListCountAt, kListTicksAt);
    if (count <= 0) return;
    out->replaces = true;
    const TickRecord head = TickAt(packet, kListTicksAt, 0);
    const TickRecord tail = TickAt(packet, kListTicksAt, count - 1);
    // The first tick's own total is the base, so the difference for that tick is 0: with 500 at
    // the head and 90000 at the tail, counting starts from 500. A day whose last tick has no
    // volume starts from 0.
    out->start.volume = tail.volume != 0 ? head.volume : 0;
    out->start.bid = head.bid;
    out->start.ask = head.ask;
    out->start.extra = head.extra;
    // The close comes from RightPanelData and not from the packet, so it fits only while the day
    // held there is the one this answer is for.
    out->previousClose = RightPanelData::ShownDayPreviousClose();
    const bool onlyTraded = PanelTicks::TakesOnlyTraded(type);
    for (int i = 0; i < count; ++i) {
        const TickRecord tick = TickAt(packet, kListTicksAt, i);
        if (!onlyTraded || tick.volume != 0) out->ticks.push_back(tick);
    }
}

bool ReadTickPush(const PacketReader& packet, const StockCode& code, PanelTicks* out) {
    std::vector<TickRecord> run;
    // An empty run is refused here because front() below needs at least one tick.
    if (!PanelTicks::PushedRun(packet, code, &run) || run.empty()) return false;
    out->kind = PanelTicks::Kind::kPushed;
    // The book is taken from the first tick of the run even if the filter below drops that tick.
    out->start.bid = run.front().bid;
    out->start.ask = run.front().ask;
    const bool onlyTraded = PanelTicks::TakesOnlyTraded(code.marketType);
    for (const TickRecord& tick : run) {
        if (!onlyTraded || tick.volume != 0) out->ticks.push_back(tick);
    }
    return true;
}

bool ReadQuotePush(const PacketReader& packet, const StockCode& code, PanelTicks* out) {
    PacketReader record(nullptr, 0);
    // On success record covers the stock's own record, so the offsets below count from its start.
    if (CKxBase::FindStockRecordAt(packet, &record, code) < 0) return false;
    const WORD marketClass = MarketClassOf(code.marketType);
    const QuoteHeadValues head = record.Get<QuoteRecordHead>(0).values;
    TickRecord tick;
    tick.minuteIndex = head.minute;
    tick.second = head.second;
    tick.price = record.Get<std::int32_t>(quotelayout::kLastAt);
    // The bodies differ by market class, so bid, ask and lot are read from the matching layout;
    // extra carries the open interest here.
    if (marketClass == kMarketClassFutures || marketClass == kMarketClassForeign) {
        tick.volume = record.Get<std::uint32_t>(quotelayout::kVolumeAt);
        tick.extra = record.Get<std::uint32_t>(quotelayout::kOpenInterestAt);
        tick.bid = record.Get<std::int32_t>(kRecordFuturesBidAt);
        tick.ask = record.Get<std::int32_t>(kRecordFuturesAskAt);
        out->lot = record.Get<WORD>(kRecordFuturesLotAt);
    } else if (marketClass == kMarketClassForex) {
        // This branch reads no volume and no extra, so both keep the defaults of TickRecord.
        tick.bid = record.Get<std::int32_t>(kRecordForexBidAt);
        tick.ask = record.Get<std::int32_t>(kRecordForexAskAt);
        // A lot of 0 is a value the answer gives, unlike the default -1, which means none.
        out->lot = 0;
    } else {
        tick.volume = record.Get<std::uint32_t>(quotelayout::kVolumeAt);
        tick.bid = record.Get<std::int32_t>(quotelayout::kBidsAt);
        tick.ask = record.Get<std::int32_t>(quotelayout::kAsksAt);
        // In this branch extra carries the number of trades instead of open interest.
        tick.extra = head.trades;
        out->lot = record.Get<WORD>(quotelayout::kLotAt);
    }
    out->kind = PanelTicks::Kind::kQuote;
    out->ticks.push_back(tick);
    return true;
}

// Pushed quotes of the other indices of the index's exchange.
void ReadIndexPush(const PacketReader& packet, const StockCode& code, PanelTicks* out) {
    out->kind = PanelTicks::Kind::kIndexPush;
    ForEachQuoteRecord(packet, [&](const StockCode& listed, const PacketReader& record) {
        // The mask drops the lowest four bits, so 0x1101 and 0x1105 count as one exchange while
        // 0x1111 does not.
        if ((listed.marketType & 0xFFF0) != (code.marketType & 0xFFF0) || !IsIndexCodeType(listed.marketType) ||
            !HasName(listed)) {
            return;
        }
        out->indices.emplace_back(listed, IndexQuoteModel::Read(record, quotelayout::kBodyAt));
    });
}

void ReadIndexQuotes(const PacketReader& packet, PanelTicks* out) {
    out->kind = PanelTicks::Kind::kIndices;
    ForEachQuoteRecord(packet, [&](const StockCode& listed, const PacketReader& record) {
        const IndexQuoteModel quote = IndexQuoteModel::Read(record, quotelayout::kBodyAt);
        // Unlike the push, a full answer leaves out indices whose last price is below 1, such as
        // one that still stands at 0.
        if (IsIndexCodeType(listed.marketType) && HasName(listed) && quote.last >= 1) {
            out->indices.emplace_back(listed, quote);
        }
    });
}

}  // namespace

std::vector<TickRecord> PanelTicks::ListRun(const PacketReader& packet) {
    return Run(packet, kListCountAt, kListTicksAt);
}

bool PanelTicks::PushedRun(const PacketReader& packet, const StockCode& code, std::vector<TickRecord>* ticks) {
    // The result is an offset past the request header, or negative when the stock has no block;
    // the header size is therefore added before use.
    const int at = CKxBase::FindTickBlockAt(packet, code);
    if (at < 0) return false;
    const std::size_t block = kRequestHeaderSize + static_cast<std::size_t>(at);
    *ticks = Run(packet, block + tickblocklayout::kCountAt, block + tickblocklayout::kTicksAt);
    return true;
}

bool PanelTicks::TakesOnlyTraded(WORD marketType) {
    const int marketClass = MarketClassOf(marketType);
    // Forex, foreign markets and the types 0x2300 to 0x23FF keep ticks without volume; for other
    // markets such a tick is no trade.
    return marketClass != kMarketClassForex && marketClass != kMarketClassForeign && (marketType & 0xFF00) != 0x2300;
}

// The result is reset before the first test, so a false return leaves it empty and not as it was.
bool PanelTicks::FromAnswer(const PacketReader& packet, const StockCode& code, bool history, PanelTicks* ticks) {
    *ticks = PanelTicks();
    const WORD marketClass = MarketClassOf(code.marketType);
    const bool index = IsIndexCodeType(code.marketType) != FALSE;
    // While the Hong Kong delay is set, tick pushes and the tick answers of the current day are
    // refused for that market.
    const bool delayed = marketClass == kMarketClassHongKong && HkQuoteDelay.load() != 0;
    switch (packet.Type()) {
        case kPacketCodeList:
            // Hong Kong stocks take no trade from pushed quotes, whether delayed or not.
            if (history || marketClass == kMarketClassHongKong) return false;
            if (!index) return ReadQuotePush(packet, code, ticks);
            ReadIndexPush(packet, code, ticks);
            return true;
        case kPacketMinutePush: return !history && !delayed && ReadTickPush(packet, code, ticks);
        default: break;
    }
    // The pushes are dealt with above this test because their readers look for the code inside the
    // packet.
    if (!CKxBase::IsAnswerForCode(packet, code)) return false;
    switch (packet.Type()) {
        case kPacketQuotes:
            if (history || !index) return false;
            ReadIndexQuotes(packet, ticks);
            return true;
        case kPacketQuoteTicks:
            if (history || delayed) return false;
            // Read before the list, so the lot is passed on even when the answer has no ticks.
            ticks->lot = packet.Get<WORD>(kQuoteLotAt);
            ReadList(packet, code.marketType, trendlayout::kTickCountAt, trendlayout::kTicksAt, kMaxQuoteTicks, ticks);
            return true;
        case kPacketTicks:
        case kPacketRecentTicks:
            if (history || delayed) return false;
            ReadList(packet, code.marketType, kListCountAt, kListTicksAt, INT_MAX, ticks);
            return true;
        case kPacketTickRange:
            // The one answer a history window accepts, and the one a live window refuses for not
            // being history.
            if (!history) return false;
            ReadPastDay(packet, code.marketType, ticks);
            return true;
        default: return false;
    }
}
