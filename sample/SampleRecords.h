#pragma once
// The sample's quotes, points and trades in the record layouts of the
// market record files and the history files: the 24-byte quote head, the
// quote body of each market class (stocks, indexes, Hong Kong, futures,
// foreign exchange), the 36-byte minute item, the 24-byte tick, the
// 20-byte trend point, the 124-byte day block of a trend day, the 24-byte
// large trade and a share's 96-byte order-book record.

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "comm/BuySellOrderData.h"
#include "comm/PacketLayouts.h"
#include "comm/TickRecord.h"
#include "sample/SampleQuote.h"
#include "sample/SampleSecurity.h"

class SampleRecords {
public:
    // Prices that stay within limits need the limits: futures show them.
    struct Limits {
        std::int32_t reference = 0;
        std::int32_t up = 0;
        std::int32_t down = 0;
        int lot = 1;
    };

    static std::string QuoteHead(const SampleQuote& quote);
    // A Hong Kong quote's head: minute, last volume, the price steps at
    // the ask and at the bid, and the day's trades.
    static std::string HongKongHead(const SampleQuote& quote, std::int32_t askStep, std::int32_t bidStep,
                                    std::uint32_t trades);
    // 112 bytes, of which the market class uses its own length.
    static std::string QuoteBody(SampleSecurity::Kind kind, const SampleQuote& quote, const Limits& limits);
    // The day's points as minute items and as trend points. Hong Kong
    // minutes carry their own volume, the others the day's volume so far.
    // A minute also carries its buy and sell force: an index's volume
    // split by its rising and falling members, a share's (fund's, bond's,
    // Hong Kong share's) the volumes of its book's five bids and five asks
    // as the quote pushes give them, none for futures and rates. An
    // index's minute also carries its advance-decline line, a running sum
    // of rising less falling members in tens.
    static std::string MinuteItems(SampleSecurity::Kind kind, const std::vector<SampleQuote>& points);
    static std::string TrendPoints(SampleSecurity::Kind kind, const std::vector<SampleQuote>& points);
    // The ticks as the tick answers carry them, after the day's volume
    // before the first: Hong Kong trades with their own volume and the
    // ordinary trade type, the others with the day's volume so far.
    static std::vector<TickRecord> Ticks(SampleSecurity::Kind kind, std::span<const SampleTick> ticks,
                                         std::uint32_t volumeBefore = 0);
    // Each trade of the ticks, after the day's volume before them, with
    // its own shares: visit(tick, shares).
    template <class Visit>
    static void ForEachTrade(std::span<const SampleTick> ticks, std::uint32_t before, Visit visit) {
        for (const SampleTick& tick : ticks) {
            visit(tick, tick.totalVolume - std::min(before, tick.totalVolume));
            before = tick.totalVolume;
        }
    }
    // The code's trades of the day of leastLots to below belowLots lots of
    // 100 shares as the large-trade answers (0x0901) and files carry them,
    // each one trade.
    static std::vector<MassDataRecord> LargeTrades(const StockCode& code, std::span<const SampleTick> ticks,
                                                   long long leastLots, long long belowLots);
    // The book of a trade: its own best prices, deeper levels spaced as in
    // the quote of its minute among the day's points, the volumes of that
    // quote; a side without a price in the trade is empty.
    static SampleQuote BookOf(const SampleTick& tick, std::span<const SampleQuote> points);
    // Whether the security's order books are kept: the stock markets'
    // securities but their indexes.
    static bool KeepsOrderBooks(const SampleSecurity& security);
    // A share's order-book record of the trade: minute, the day's volume,
    // price, previous close, five bids and five asks with their volumes.
    static BuySellOrderData OrderBook(const SampleTick& tick, const SampleQuote& book, std::int32_t previousClose);
    // An index's 16-byte minute records: its value, the day's volume and
    // amount (in hundreds) so far, and its rising and falling members.
    static std::vector<IndexMinute16Record> IndexMinuteRecords(std::span<const SampleQuote> points);
    // The day's date, previous close, closing quote body and point count.
    static TrendDayRecord TrendDayBlock(int date, std::int32_t previousClose, const std::string& closingBody,
                                        int points);
};
