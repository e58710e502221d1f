/*
 * Lays out quotes, minute points and trades as the bytes and structs that the record files hold.
 * The byte layouts are written field by field through a ByteWriter and padded with zeros to fixed
 * offsets, so the order of the writes is the format itself. QuoteBody picks the layout by the
 * security's kind; the other kinds share the stock layout. Sources count volume from the start of
 * the day, and CarriedVolume turns that into a record's own volume for Hong Kong, which is why the
 * loops remember the total before. Nothing is kept between calls.
 */
#include "sample/SampleRecords.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <numeric>
#include <utility>

#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "disk/files/HisDataBaseFile.h"
#include "disk/files/RecordFileFormat.h"
#include "platform/base/ByteWriter.h"

namespace {

using Kind = SampleSecurity::Kind;

// Offsets count from the start of a quote body, so they hold only while the body is the first
// thing in its writer.
constexpr std::size_t kIndexCountsAt = 24;
constexpr std::size_t kIndexMembersAt = 58;
constexpr std::size_t kIndexUnitAt = 76;
// Where an index's minute item holds its advance-decline line.
constexpr std::size_t kMinuteAdvanceDeclineAt = 32;
constexpr std::size_t kHongKongLotAt = 104;
constexpr std::uint32_t kMostOrders = 23;
// The trade type a Hong Kong tick carries for an ordinary trade.
constexpr std::uint32_t kOrdinaryTradeType = 'A';
constexpr std::size_t kFuturesHistoricAt = 52;
constexpr std::size_t kFuturesAverageAt = 92;
constexpr std::size_t kTrendPointSize = 20;
// Index amounts count hundreds of yuan.
constexpr double kIndexAmountUnit = 100;
constexpr std::uint32_t kSharesPerLot = 100;

// The volume a record carries of the day's volume so far: Hong Kong
// records count their own trade or minute.
std::uint32_t CarriedVolume(Kind kind, std::uint32_t total, std::uint32_t before) {
    // With 500 shares traded so far and 300 before, a Hong Kong record carries 200 and the others
    // 500. The min gives 0 instead of a wrapped unsigned value should the total ever fall.
    if (kind != Kind::kHongKong) return total;
    return total - std::min(before, total);
}

// Only grows the output. If the writer is already past the offset nothing is cut, and the next
// field lands too late, so the fields before a PadTo must fit in front of it.
void PadTo(plat::ByteWriter& out, std::size_t size) {
    if (out.Size() < size) out.Zeros(size - out.Size());
}

void Prices(plat::ByteWriter& out, const SampleQuote& quote) {
    out.I32(quote.open);
    out.I32(quote.high);
    out.I32(quote.low);
    out.I32(quote.last);
}

// Each level is a price followed by its volume, the five bids before the five asks.
void StockBody(plat::ByteWriter& out, const SampleQuote& quote, int lot) {
    Prices(out, quote);
    out.U32(quote.volume);
    out.F32(static_cast<float>(quote.amount));
    for (int k = 0; k < 5; ++k) {
        out.I32(quote.bids[k]);
        out.U32(quote.bidVolumes[k]);
    }
    for (int k = 0; k < 5; ++k) {
        out.I32(quote.asks[k]);
        out.U32(quote.askVolumes[k]);
    }
    out.I32(lot);
}

void IndexBody(plat::ByteWriter& out, const SampleQuote& quote) {
    Prices(out, quote);
    out.U32(quote.volume);
    out.F32(static_cast<float>(quote.amount / kIndexAmountUnit));
    // Four prices, the volume and the amount already take 24 bytes, so the counts follow directly;
    // the padding pins their place should a field before them change.
    PadTo(out, kIndexCountsAt);
    out.I16(static_cast<std::int16_t>(quote.rising));
    out.I16(static_cast<std::int16_t>(quote.falling));
    // The average line and the lead bars of a pushed record, as the
    // minute items have them.
    PadTo(out, offsetof(IndexQuoteBody, averageRatio));
    out.I16(static_cast<std::int16_t>(quote.averageMove));
    out.I16(static_cast<std::int16_t>(quote.rising));
    out.I16(static_cast<std::int16_t>(quote.falling));
    PadTo(out, kIndexMembersAt);
    out.I16(static_cast<std::int16_t>(quote.members));
    PadTo(out, kIndexUnitAt);
    out.I32(1);
}

// The orders a level's volume stands for: a few lots each.
WORD OrdersOf(std::uint32_t volume, int lot) {
    if (volume == 0) return 0;
    const std::uint32_t lots = volume / static_cast<std::uint32_t>(std::max(lot, 1));
    // Gives 1 to 23 orders, fixed by the volume so that the same book always shows the same
    // counts: 5000 shares in lots of 100 are 50 lots, 50 % 23 is 4, so 5 orders.
    return static_cast<WORD>(1 + lots % kMostOrders);
}

// Carries just the best bid and ask prices, but the volumes of all five levels. The volumes go
// bids first and the order counts asks first; swapping either pair would put figures on the wrong
// side without changing the length.
void HongKongBody(plat::ByteWriter& out, const SampleQuote& quote, int lot) {
    Prices(out, quote);
    out.U32(quote.volume);
    out.F32(static_cast<float>(quote.amount));
    out.I32(quote.bids[0]);
    out.I32(quote.asks[0]);
    out.I32(0);
    for (std::uint32_t volume : quote.bidVolumes) out.U32(volume);
    for (std::uint32_t volume : quote.askVolumes) out.U32(volume);
    for (std::uint32_t volume : quote.askVolumes) out.U16(OrdersOf(volume, lot));
    for (std::uint32_t volume : quote.bidVolumes) out.U16(OrdersOf(volume, lot));
    PadTo(out, kHongKongLotAt);
    out.I32(lot);
}

void FuturesBody(plat::ByteWriter& out, const SampleQuote& quote, const SampleRecords::Limits& limits) {
    Prices(out, quote);
    out.U32(quote.volume);
    out.U32(quote.openInterest);
    out.I32(quote.bids[0]);
    out.U32(quote.bidVolumes[0]);
    out.I32(quote.asks[0]);
    out.U32(quote.askVolumes[0]);
    out.I32(limits.reference);
    PadTo(out, kFuturesHistoricAt);
    out.I32(quote.high);
    out.I32(quote.low);
    out.I32(limits.up);
    out.I32(limits.down);
    out.I32(limits.lot);
    PadTo(out, kFuturesAverageAt);
    // With nothing traded there is no average to divide out, so the last price stands in.
    out.I32(quote.volume > 0 ? static_cast<std::int32_t>(quote.amount / quote.volume) : quote.last);
}

void ForexBody(plat::ByteWriter& out, const SampleQuote& quote) {
    Prices(out, quote);
    out.I32(quote.bids[0]);
    out.I32(quote.asks[0]);
}

// A minute's buy and sell force (see MinuteItems).
std::pair<std::uint32_t, std::uint32_t> BuySellForce(Kind kind, const SampleQuote& point, std::uint32_t volume) {
    const auto sum = [](const std::array<std::uint32_t, 5>& levels) {
        return std::accumulate(levels.begin(), levels.end(), std::uint32_t{0});
    };
    switch (kind) {
        case Kind::kIndex: {
            const int members = point.rising + point.falling;
            if (members <= 0) return {0u, 0u};
            // The product is taken in 64 bits because a large volume times the member count can
            // pass 32. A volume of 1000 with 30 rising and 10 falling gives 750 to buy and the
            // remaining 250 to sell, so the two add up to the volume.
            const auto buy = static_cast<std::uint32_t>(static_cast<std::uint64_t>(volume) * point.rising / members);
            return {buy, volume - buy};
        }
        case Kind::kFutures:
        case Kind::kForex: return {0u, 0u};
        default:
            // As the quote pushes give it minute by minute: the volumes
            // of the book's five bids and five asks.
            return {sum(point.bidVolumes), sum(point.askVolumes)};
    }
}

}  // namespace

std::string SampleRecords::QuoteHead(const SampleQuote& quote) {
    plat::ByteWriter out;
    out.I32(quote.minute);
    out.U32(quote.lastVolume);
    out.U32(quote.outerVolume);
    out.U32(quote.innerVolume);
    // Four fields of 4 bytes and these 8 make the 24-byte head; HongKongHead reaches the same size
    // with five fields and 4 zeros.
    out.Zeros(8);
    return out.Take();
}

std::string SampleRecords::HongKongHead(const SampleQuote& quote, std::int32_t askStep, std::int32_t bidStep,
                                        std::uint32_t trades) {
    plat::ByteWriter out;
    out.I32(quote.minute);
    out.U32(quote.lastVolume);
    out.I32(askStep);
    out.I32(bidStep);
    out.U32(trades);
    out.Zeros(4);
    return out.Take();
}

std::string SampleRecords::QuoteBody(Kind kind, const SampleQuote& quote, const Limits& limits) {
    plat::ByteWriter out;
    switch (kind) {
        case Kind::kIndex: IndexBody(out, quote); break;
        case Kind::kHongKong: HongKongBody(out, quote, limits.lot); break;
        case Kind::kFutures: FuturesBody(out, quote, limits); break;
        case Kind::kForex: ForexBody(out, quote); break;
        default: StockBody(out, quote, limits.lot); break;
    }
    // Brings the shorter layouts, such as the 24 bytes of a forex body, to the common size, so
    // that bodies can be stored without regard to kind.
    PadTo(out, kQuoteBodySize);
    return out.Take();
}

std::string SampleRecords::MinuteItems(Kind kind, const std::vector<SampleQuote>& points) {
    plat::ByteWriter out;
    std::int32_t advanceDecline = 0;
    std::uint32_t volumeBefore = 0;
    for (const SampleQuote& point : points) {
        // The division drops the remainder toward zero at each point, before summing: 45 up and 30
        // down adds 1, 30 up and 45 down takes 1, and a gap below 10 leaves the line where it was.
        // Summing first would give other values.
        advanceDecline += (point.rising - point.falling) / 10;
        // The items share one writer, so offsets within an item are counted from its start.
        const std::size_t start = out.Size();
        const std::uint32_t volume = CarriedVolume(kind, point.volume, volumeBefore);
        // Keeps the day's total, not the carried volume; the next Hong Kong minute is the
        // difference from it.
        volumeBefore = point.volume;
        out.I32(point.last);
        out.U32(volume);
        out.Zeros(4);
        const auto [buy, sell] = BuySellForce(kind, point, volume);
        out.U32(buy);
        out.U32(sell);
        out.U32(kind == Kind::kFutures ? point.openInterest : 0);
        if (kind == Kind::kIndex) {
            out.I16(static_cast<std::int16_t>(point.averageMove));
            out.I16(static_cast<std::int16_t>(point.rising));
            out.I16(static_cast<std::int16_t>(point.falling));
            PadTo(out, start + kMinuteAdvanceDeclineAt);
            out.I32(advanceDecline);
        }
        PadTo(out, start + kMinuteItemSize);
    }
    return out.Take();
}

std::string SampleRecords::TrendPoints(Kind kind, const std::vector<SampleQuote>& points) {
    plat::ByteWriter out;
    std::uint32_t volumeBefore = 0;
    for (const SampleQuote& point : points) {
        const std::size_t start = out.Size();
        out.I32(point.last);
        out.U32(CarriedVolume(kind, point.volume, volumeBefore));
        volumeBefore = point.volume;
        // The third field is the index's average move; other kinds leave it 0, and the rest of the
        // 20 bytes is padding.
        out.F32(kind == Kind::kIndex ? static_cast<float>(point.averageMove) : 0.0f);
        PadTo(out, start + kTrendPointSize);
    }
    return out.Take();
}

SampleQuote SampleRecords::BookOf(const SampleTick& tick, std::span<const SampleQuote> points) {
    SampleQuote book;
    // Point 0 is the open, so a trade in minute m takes point m + 1, the state at that minute's
    // end, capped at the last point. Without points the book starts empty.
    if (!points.empty()) book = points[std::min<std::size_t>(static_cast<std::size_t>(tick.minute) + 1, points.size() - 1)];
    const std::int32_t bidShift = tick.bid - book.bids[0];
    const std::int32_t askShift = tick.ask - book.asks[0];
    // Moves the whole side by one amount, which keeps the gaps between levels: bids of 1000 and
    // 998 with a trade's bid of 1003 become 1003 and 1001.
    for (std::size_t k = 0; k < book.bids.size(); ++k) {
        book.bids[k] += bidShift;
        book.asks[k] += askShift;
    }
    // A trade before the book formed (the open's) had no side to shift to.
    if (tick.bid == 0) {
        book.bids.fill(0);
        book.bidVolumes.fill(0);
    }
    if (tick.ask == 0) {
        book.asks.fill(0);
        book.askVolumes.fill(0);
    }
    return book;
}

bool SampleRecords::KeepsOrderBooks(const SampleSecurity& security) {
    return MarketClassOf(security.code.marketType) == kMarketClassStock && security.kind != SampleSecurity::Kind::kIndex;
}

BuySellOrderData SampleRecords::OrderBook(const SampleTick& tick, const SampleQuote& book, std::int32_t previousClose) {
    BuySellOrderData record{};
    record.minute = static_cast<std::int16_t>(tick.minute);
    record.volume = tick.totalVolume;
    record.price = tick.price;
    // The previous close travels in the field named reserved.
    record.reserved = previousClose;
    for (std::size_t k = 0; k < book.bids.size(); ++k) record.bids[k] = {book.bids[k], book.bidVolumes[k]};
    for (std::size_t k = 0; k < book.asks.size(); ++k) record.asks[k] = {book.asks[k], book.askVolumes[k]};
    return record;
}

std::vector<MassDataRecord> SampleRecords::LargeTrades(const StockCode& code, std::span<const SampleTick> ticks,
                                                       long long leastLots, long long belowLots) {
    std::vector<MassDataRecord> trades;
    // Starts from a volume of 0, so the ticks must begin with the day's first trade; a later tail
    // would count all earlier volume as one trade.
    ForEachTrade(ticks, 0, [&](const SampleTick& tick, std::uint32_t shares) {
        // Whole lots only: 39 950 shares are 399 lots and miss a least level of 400.
        const long long lots = shares / kSharesPerLot;
        if (lots < leastLots || lots >= belowLots) return;
        trades.push_back({tick.minute, code, tick.price, static_cast<std::int32_t>(lots), 1});
    });
    return trades;
}

// The volume before the first tick matters only for Hong Kong, whose records carry differences;
// for the others the day's total is passed through.
std::vector<TickRecord> SampleRecords::Ticks(Kind kind, std::span<const SampleTick> ticks, std::uint32_t volumeBefore) {
    std::vector<TickRecord> records;
    records.reserve(ticks.size());
    for (const SampleTick& tick : ticks) {
        TickRecord record;
        record.minuteIndex = static_cast<WORD>(tick.minute);
        record.price = tick.price;
        record.volume = CarriedVolume(kind, tick.totalVolume, volumeBefore);
        volumeBefore = tick.totalVolume;
        record.bid = tick.bid;
        record.ask = tick.ask;
        record.extra = kind == Kind::kHongKong ? kOrdinaryTradeType : 0u;
        records.push_back(record);
    }
    return records;
}

std::vector<IndexMinute16Record> SampleRecords::IndexMinuteRecords(std::span<const SampleQuote> points) {
    std::vector<IndexMinute16Record> records;
    records.reserve(points.size());
    for (const SampleQuote& point : points) {
        records.push_back({point.last, point.volume, static_cast<float>(point.amount / kIndexAmountUnit),
                           static_cast<std::uint16_t>(point.rising), static_cast<std::uint16_t>(point.falling)});
    }
    return records;
}

TrendDayRecord SampleRecords::TrendDayBlock(int date, std::int32_t previousClose, const std::string& closingBody,
                                            int points) {
    TrendDayRecord day;
    day.date = date;
    day.previousClose = previousClose;
    // Copies no more than the smaller of the two sizes, so a body of another length can neither
    // overrun the snapshot nor be read past its end.
    std::memcpy(day.snapshot, closingBody.data(), std::min(closingBody.size(), sizeof day.snapshot));
    day.minuteCount = static_cast<std::int16_t>(points);
    return day;
}
