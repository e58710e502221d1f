#pragma once
// The values the alarm tests take from one real-time quote record (the
// 8-byte code, 24 common bytes, then the market's body; offsets from the
// record's start) and from the stock's record in the market tables.

#include <cstdint>

#include "comm/StockCode.h"
#include "platform/base/WinTypes.h"

class CStockInfo;
class PacketReader;

namespace alarmvalues {

// Offsets in a quote record.
inline constexpr std::size_t kMinuteIndex = 8;
inline constexpr std::size_t kLastVolume = 12;
inline constexpr std::size_t kOpen = 32;
inline constexpr std::size_t kLow = 40;
inline constexpr std::size_t kLast = 44;
inline constexpr std::size_t kTotalVolume = 48;
inline constexpr std::size_t kAmount = 52;

// Decimals of the market's price unit (1000 gives 3); 3 without the main
// data object. The divisor is ten to that power.
int PriceDecimals(WORD marketType);
double PriceDivisor(WORD marketType);
// hhmm of the record's minute index in its market.
std::int32_t RecordClock(WORD marketType, int minuteIndex);
// The stock's previous close, raw or in currency units; -1 without one.
double PrevClose(const StockCode* code, bool inCurrency);

// One record with what every test of it asks first: its stock's record
// (the current stock's for an unknown code), the price divisor and the
// shares per lot (100 when the record gives none).
struct Quote {
    explicit Quote(const PacketReader& record);

    const PacketReader& record;
    StockCode code;
    const CStockInfo* stock;
    double divisor;
    std::uint32_t lotShares;
};

// The last trade in lots.
std::uint32_t CurrentLots(const Quote& quote);
// The last trade's value in units of 10,000.
double BigTradeAmount(const Quote& quote);
// The last trade as a percentage of the day's volume.
double BigTradeShare(const Quote& quote);
// (bids - asks) against their sum, percent; and their difference in lots.
double OrderRatio(const Quote& quote);
double OrderDiff(const Quote& quote);
// The day's volume against its pace of the stock's volume base, x100
// and truncated; 0 without a base.
std::int64_t VolumeRatio(const Quote& quote);
// The move of the last price from the previous close in percent: 1 for a
// rise or none, 0 for a fall.
int ChangePercent(const Quote& quote, double& percent);

}  // namespace alarmvalues
