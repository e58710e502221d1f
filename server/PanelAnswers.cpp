/*
 * Turns panel requests into packets from the state LiveMarket holds for the day. Most methods look
 * up the security by the request's code, read its quote, points and trades, and put a record or
 * rows behind the echoed header; MassData instead scans all securities of a market. An empty
 * string means there is nothing to answer. Nothing is kept between calls and the market is only
 * read, so an answer reflects the last minute played.
 */
#include "server/PanelAnswers.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "disk/files/DayStatistics.h"
#include "disk/offline/PriceLimitAnswers.h"
#include "sample/SamplePricing.h"
#include "sample/SampleRecords.h"
#include "sample/SampleSecurity.h"
#include "server/LiveMarket.h"

namespace {

constexpr std::size_t kCodeAt = dayrequestlayout::kCodeAt;
// A first record of -1 asks for every trade of the day (the order-book
// history).
constexpr std::int16_t kAllRows = -1;

// Prices and volume come from the trade, the queue volumes from the book of its minute. Fields not
// set here stay zero.
HKBuySellOrderData HongKongRecord(const SampleTick& tick, const SampleQuote& book) {
    HKBuySellOrderData record{};
    record.minute = static_cast<std::int16_t>(tick.minute);
    record.volume = tick.totalVolume;
    record.price = tick.price;
    record.bestBid = tick.bid;
    record.bestAsk = tick.ask;
    std::copy(book.bidVolumes.begin(), book.bidVolumes.end(), record.bidVolumes);
    std::copy(book.askVolumes.begin(), book.askVolumes.end(), record.askVolumes);
    return record;
}

// Carries only the first level of the book. The open interest is that of the trade's minute, while
// the reference is passed in and is the same in every row.
FuturesBuySellOrderData FuturesRecord(const SampleTick& tick, const SampleQuote& book, std::uint32_t referenceInterest) {
    FuturesBuySellOrderData record{};
    record.minute = static_cast<std::int16_t>(tick.minute);
    record.volume = tick.totalVolume;
    record.price = tick.price;
    record.openInterest = static_cast<std::int32_t>(book.openInterest);
    record.bidPrice = tick.bid;
    record.bidVolume = book.bidVolumes[0];
    record.askPrice = tick.ask;
    record.askVolume = book.askVolumes[0];
    record.referenceOpenInterest = static_cast<std::int32_t>(referenceInterest);
    return record;
}

// The day played so far and the days before it; the minute is the
// quote's.
DayStatistics StatisticsOf(const LiveMarket& market, int security) {
    const SampleSeries& today = market.Today(security);
    DayStatistics statistics;
    statistics.minute = today.quote.minute;
    statistics.volume = today.quote.volume;
    statistics.amount = static_cast<float>(today.quote.amount);
    statistics.last = today.quote.last;
    statistics.reference = today.previousClose;
    // Counted from DayTicks, because the ticks in the series are cut to the last kStoredTicks and
    // would give too few on a busy day.
    statistics.trades = static_cast<std::uint32_t>(market.DayTicks(security).size());
    statistics.figures = market.DayFigures(security);
    return statistics;
}

}  // namespace

// Sends the newest trades, oldest first, in one of three row layouts chosen by the packet type.
// The types share the row selection and differ in the count's width and the record.
std::string PanelAnswers::OrderQueue(const PacketReader& request, const LiveMarket& market) {
    const int security = market.SecurityOf(request.CodeAt(kCodeAt));
    const auto date = request.Get<std::int32_t>(dayrequestlayout::kDateAt);
    // A date of zero stands for the day played.
    if (security < 0 || (date != 0 && date != market.Date())) return std::string();
    const std::vector<SampleTick>& ticks = market.DayTicks(security);
    if (ticks.empty()) return std::string();
    const std::vector<SampleQuote>& points = market.Today(security).trendDays.back().points;
    const std::size_t asked = request.Get<std::int16_t>(dayrequestlayout::kStartAt) == kAllRows
                                  ? ticks.size()
                                  : request.Get<WORD>(dayrequestlayout::kCountAt);
    // The 16-bit count of the other layouts caps the rows sent.
    const std::size_t most = request.Type() == kPacketBsoRecords ? ticks.size() : INT16_MAX;
    // At least one row and at most the trades there are. With 5000 trades, asking for 20 gives 20
    // and asking for 0 gives 1; with 40000 trades, asking for all gives 32767 in the 16-bit
    // layouts.
    const std::size_t rows = std::min({std::max<std::size_t>(asked, 1), ticks.size(), most});
    // The open interest of the day's first point serves as the reference for all rows.
    const std::uint32_t referenceInterest = points.empty() ? 0 : points.front().openInterest;
    // The day's date left zero, the row count (16 bits but for the
    // buy-sell records), the rows.
    PacketWriter answer(request.EchoHeader());
    if (request.Type() == kPacketBsoRecords) {
        answer.Put(bsolayout::kCountAt, static_cast<std::int32_t>(rows));
    } else {
        answer.Put(bsolayout::kCountAt, static_cast<std::int16_t>(rows));
        // Fills the 16-bit count up to the four bytes the buy-sell count takes.
        answer.Put(WORD{0});
    }
    // Starts rows before the end: 100 trades and 20 rows give positions 80 to 99. As rows is never
    // more than the size, the unsigned subtraction cannot wrap.
    for (std::size_t i = ticks.size() - rows; i < ticks.size(); ++i) {
        const SampleQuote book = SampleRecords::BookOf(ticks[i], points);
        switch (request.Type()) {
            case kPacketBsoRecords:
                answer.Put(SampleRecords::OrderBook(ticks[i], book, market.Today(security).previousClose));
                break;
            case kPacketOrderQueue: answer.Put(HongKongRecord(ticks[i], book)); break;
            default: answer.Put(FuturesRecord(ticks[i], book, referenceInterest)); break;
        }
    }
    return answer.Take();
}

// Answers only for securities of the index kind, from the points TakeIndex has added so far.
std::string PanelAnswers::IndexMinutes(const PacketReader& request, const LiveMarket& market) {
    const int security = market.SecurityOf(request.CodeAt(kCodeAt));
    if (security < 0 || market.Model().Universe().Securities()[static_cast<std::size_t>(security)].kind !=
                             SampleSecurity::Kind::kIndex) {
        return std::string();
    }
    const std::vector<SampleQuote>& points = market.Today(security).trendDays.back().points;
    // The header's count is a signed 16-bit field, so the points are capped to fit; the earliest
    // ones are kept.
    const std::size_t count = std::min<std::size_t>(points.size(), INT16_MAX);
    if (count == 0 || !request.Holds(0, kAfterCodeAt)) return std::string();
    RequestHeader header = request.EchoHeader();
    header.count = static_cast<std::int16_t>(count);
    PacketWriter out(header);
    out.Records<IndexMinute16Record>(SampleRecords::IndexMinuteRecords(std::span(points).first(count)));
    return out.Take();
}

std::string PanelAnswers::DayFigures(const PacketReader& request, const LiveMarket& market) {
    const int security = market.SecurityOf(request.CodeAt(kCodeAt));
    if (security < 0) return std::string();
    DayStatistics statistics = StatisticsOf(market, security);
    // The minute of the last trade: the figures are the day's up to it.
    const std::vector<SampleTick>& ticks = market.DayTicks(security);
    // Replaces the quote's minute set by StatisticsOf; a security without a trade gets 0.
    statistics.minute = ticks.empty() ? 0 : ticks.back().minute;
    PacketWriter out(request.EchoHeader());
    out.Put(statisticslayout::kRecordAt, statistics.DayFigures());
    return out.Take();
}

// Works from the previous close, which is set at the start of the day, so the limits do not move
// with the price. The sign passed to Limit picks the side, the upper limit first.
std::string PanelAnswers::PriceLimits(const PacketReader& request, const LiveMarket& market) {
    const int security = market.SecurityOf(request.CodeAt(kCodeAt));
    if (security < 0) return std::string();
    const SampleUniverse& universe = market.Model().Universe();
    const SampleSecurity& spec = universe.Securities()[static_cast<std::size_t>(security)];
    const SamplePricing pricing(universe.BoardOf(spec), spec);
    const std::int32_t reference = market.Today(security).previousClose;
    const DailyLimits limits{pricing.Limit(reference, 1), pricing.Limit(reference, -1)};
    PacketWriter out(request.EchoHeader());
    out.Put(pricelimitlayout::kRecordAt, limits.Record());
    return out.Take();
}

std::string PanelAnswers::HongKongStatistics(const PacketReader& request, const LiveMarket& market) {
    const int security = market.SecurityOf(request.CodeAt(kCodeAt));
    if (security < 0) return std::string();
    DayStatistics statistics = StatisticsOf(market, security);
    // The three ratios x 1000, steady per security: expected P/E 6-30,
    // expected yield 1.5-6 %, price discount 0-5 %.
    const auto spread = [security](std::uint32_t prime, std::int32_t least, std::int32_t span) {
        // Multiplying by a prime scatters neighbouring securities over the range least to least +
        // span - 1. Security 0 gets 7919 % 24000 + 6000 = 13919 as its first ratio, a P/E of
        // 13.919; security 3 gets 31676 % 24000 + 6000 = 13676. The + 1 keeps security 0 from
        // always landing on least, and unsigned arithmetic makes a large product wrap instead of
        // overflowing a signed type.
        return least + static_cast<std::int32_t>(static_cast<std::uint32_t>(security + 1) * prime % static_cast<std::uint32_t>(span));
    };
    statistics.ratios[0] = spread(7919, 6000, 24000);
    statistics.ratios[1] = spread(104729, 1500, 4500);
    statistics.ratios[2] = spread(1299709, 0, 5000);
    PacketWriter out(request.EchoHeader());
    out.Put(statisticslayout::kRecordAt, statistics.HongKong());
    return out.Take();
}

// Collects the large trades of every matching security over the whole day so far. The rows are
// grouped by security in the universe's order, not sorted by time across the market.
std::string PanelAnswers::MassData(const PacketReader& request, const LiveMarket& market) {
    // The request gives its levels in hundreds, so 5000 means 500000. The long long factor widens
    // the 16-bit value before the product is passed on.
    const long long lower = request.Get<std::int16_t>(masslayout::kLowerAt) * 100LL;
    const long long upper = request.Get<std::int16_t>(masslayout::kUpperAt) * 100LL;
    // The low four bits are masked off here and in the loop, so a request for 0x1234 also matches
    // securities of type 0x1231.
    const WORD marketType = request.Get<WORD>(masslayout::kMarketTypesAt) & 0xFFF0;
    // A lower level of zero or less gets no answer. The length check ensures the bytes echoed
    // below are in the request.
    if (lower <= 0 || !request.Holds(0, masslayout::kCountAt)) return std::string();
    std::vector<MassDataRecord> records;
    const std::vector<SampleSecurity>& securities = market.Model().Universe().Securities();
    for (std::size_t security = 0; security < securities.size(); ++security) {
        const SampleSecurity& spec = securities[security];
        // An index's volume is its members', no trade of its own.
        if ((spec.code.marketType & 0xFFF0) != marketType || spec.kind == SampleSecurity::Kind::kIndex) continue;
        const std::vector<MassDataRecord> trades =
            SampleRecords::LargeTrades(spec.code, market.DayTicks(static_cast<int>(security)), lower, upper);
        records.insert(records.end(), trades.begin(), trades.end());
    }
    if (records.empty()) return std::string();
    // The request echoed up to the count.
    PacketWriter out;
    out.Bytes(request.Bytes(0, masslayout::kCountAt));
    out.Put(static_cast<std::int32_t>(records.size()));
    out.Records<MassDataRecord>(records);
    return out.Take();
}
