/*
 * Computes trade, order and price figures from a received quote record and the stock it belongs
 * to. A Quote is built first: its constructor looks the stock up and fixes the price divisor and
 * the lot size, and the functions then read volumes, orders and prices from the record. Prices are
 * held as scaled numbers that PriceDivisor turns into currency.
 */
#include "tools/alarms/AlarmQuoteValues.h"

#include <cmath>

#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketReader.h"
#include "comm/StockLookup.h"
#include "comm/TradingMinutes.h"
#include "formula/CZelMainLink.h"

namespace alarmvalues {
namespace {

// Each side has five volumes 8 bytes apart: bids at 60 to 92, asks at 100 to 132.
constexpr std::size_t kFirstBid = 60;
constexpr std::size_t kFirstAsk = 100;
constexpr std::size_t kOrderStep = 8;
constexpr int kOrderLevels = 5;
constexpr std::size_t kLotShares = 136;
constexpr std::uint32_t kDefaultLotShares = 100;
constexpr int kNoMainDecimals = 3;

// In 64 bits: five received volumes may sum past 32.
std::int64_t SumOrders(const PacketReader& record, std::size_t first) {
    std::int64_t sum = 0;
    for (int level = 0; level < kOrderLevels; ++level) sum += record.Get<std::int32_t>(first + level * kOrderStep);
    return sum;
}

}  // namespace

int PriceDecimals(WORD marketType) {
    if (GetZelMain() == nullptr) return kNoMainDecimals;
    // A price unit of 1000 starts at 100 and is divided three times, to 0.1, so it has 3 decimals.
    double unit = GetPriceUnitOfType(marketType) / 10.0;
    int decimals = 0;
    while (unit >= 1.0) {
        unit /= 10.0;
        ++decimals;
    }
    return decimals;
}

double PriceDivisor(WORD marketType) {
    double divisor = 1.0;
    for (int decimals = PriceDecimals(marketType); decimals > 0; --decimals) divisor *= 10.0;
    return divisor;
}

std::int32_t RecordClock(WORD marketType, int minuteIndex) {
    const int minutes = MinuteIndexToClock(marketType, minuteIndex, nullptr);
    // Minute 570 of the day becomes 930, for 9:30.
    return minutes / 60 * 100 + minutes % 60;
}

// stock and divisor read code, so code has to be initialised before them. A lot size of 0 or less
// falls back to 100, which keeps the divisions by lotShares from hitting zero.
Quote::Quote(const PacketReader& record)
    : record(record),
      code(record.CodeAt(0)),
      stock(FindStockByCode(&code, TRUE)),
      divisor(PriceDivisor(code.marketType)),
      lotShares(record.Get<std::int32_t>(kLotShares) > 0 ? static_cast<std::uint32_t>(record.Get<std::int32_t>(kLotShares))
                                                         : kDefaultLotShares) {}

std::uint32_t CurrentLots(const Quote& quote) { return quote.record.Get<std::uint32_t>(kLastVolume) / quote.lotShares; }

double BigTradeAmount(const Quote& quote) {
    const std::uint32_t lots = CurrentLots(quote);
    if (lots == 0) return 0.0;
    const double value = static_cast<double>(lots) * quote.record.Get<std::int32_t>(kLast);
    // In ten thousands: 50 lots of 100 at 12345 with divisor 1000 give 50 * 12.345 * 100 * 0.0001
    // = 6.1725.
    return value / quote.divisor * quote.lotShares * 0.0001;
}

double BigTradeShare(const Quote& quote) {
    const std::uint32_t last = CurrentLots(quote);
    const std::uint32_t total = quote.record.Get<std::uint32_t>(kTotalVolume) / quote.lotShares;
    return last > 0 && total > 0 ? last * 100.0 / total : 0.0;
}

double OrderRatio(const Quote& quote) {
    const std::int64_t bids = SumOrders(quote.record, kFirstBid);
    const std::int64_t asks = SumOrders(quote.record, kFirstAsk);
    return bids + asks > 0 ? static_cast<double>(bids - asks) * 100.0 / static_cast<double>(bids + asks) : 0.0;
}

double OrderDiff(const Quote& quote) {
    const std::int64_t difference = SumOrders(quote.record, kFirstBid) - SumOrders(quote.record, kFirstAsk);
    // Whole lots, cut towards zero: a difference of -250 with lots of 100 gives -2.
    return static_cast<double>(difference / static_cast<std::int64_t>(quote.lotShares));
}

std::int64_t VolumeRatio(const Quote& quote) {
    if (quote.stock == nullptr || quote.stock->extraValue == 0) return 0;
    const auto base = static_cast<std::uint32_t>(quote.stock->extraValue);
    const int minutes = GetTradingMinuteCount(quote.stock->code.marketType);
    const int minuteIndex = quote.record.Get<WORD>(kMinuteIndex);
    // The index starts at 0, so 1 is added to count minutes: 6000 traded by index 59 of 240
    // minutes against a base of 24000 gives 100, an even pace.
    return static_cast<std::int64_t>(quote.record.Get<std::uint32_t>(kTotalVolume) * static_cast<double>(minutes) *
                                     100.0 / ((minuteIndex + 1.0) * base));
}

int ChangePercent(const Quote& quote, double& percent) {
    const double base = quote.stock != nullptr ? quote.stock->referencePrice : -1.0;
    const double difference = quote.record.Get<std::int32_t>(kLast) - base;
    percent = std::fabs(difference) * 100.0 / base;
    // The difference loses its sign in percent, so the result carries the direction; no change
    // counts as up.
    return difference >= 0 ? 1 : 0;
}

double PrevClose(const StockCode* code, bool inCurrency) {
    if (code == nullptr) return -1.0;
    const CStockInfo* stock = FindStockByCode(code, TRUE);
    if (stock == nullptr) return -1.0;
    return inCurrency ? stock->referencePrice / PriceDivisor(code->marketType) : stock->referencePrice;
}

}  // namespace alarmvalues
