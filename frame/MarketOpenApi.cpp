/*
 * Compares the local clock, in minutes since midnight, with the Shanghai table's minute 0: 9:15
 * becomes 555.
 */
#include "frame/MarketOpenApi.h"

#include "comm/TradingMinutes.h"
#include "platform/core/CTime.h"

namespace {
constexpr WORD kShanghaiTable = 0x1100;
}  // namespace

BOOL IsBeforeMarketOpen() {
    const CTime now = CTime::GetCurrentTime();
    return now.GetHour() * 60 + now.GetMinute() < MinuteIndexToClock(kShanghaiTable, 0, nullptr);
}
