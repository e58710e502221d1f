/*
 * Packs a bar's date and time into one decimal number and unpacks it again, with the layout chosen
 * by the period code. Both directions must use the same period, since the key itself does not tell
 * its layout. A separate function picks the grid column width from the stock's market.
 */
#include "chart/kline/BarTimeApi.h"

#include "comm/CStockInfo.h"
#include "comm/MarketType.h"
#include "platform/core/CTime.h"

namespace {

bool IsMinutePeriod(int period) { return period >= 1 && period <= 5; }
bool IsDayPeriod(int period) { return period >= 6 && period <= 9; }

}  // namespace

std::uint32_t EncodeBarTime(int period, const BarDateTime& time) {
    if (IsMinutePeriod(period)) {
        // 2012-03-05 09:31 becomes 22 * 10^8 + 03050931 = 2203050931. Years 1990 to 2032 fit in 32
        // bits.
        return (time.year - 1990u) * 100000000u + time.month * 1000000u + time.day * 10000u + time.hour * 100u +
               time.minute;
    }
    if (IsDayPeriod(period)) return time.year * 10000u + time.month * 100u + time.day;
    return static_cast<std::uint32_t>(period);
}

std::uint32_t DecodeBarTime(int period, std::uint32_t key, BarDateTime* time) {
    *time = BarDateTime{};
    if (IsMinutePeriod(period)) {
        time->year = static_cast<WORD>(key / 100000000u + 1990u);
        time->month = static_cast<WORD>(key / 1000000u % 100u);
        time->day = static_cast<WORD>(key / 10000u % 100u);
        time->hour = static_cast<WORD>(key / 100u % 100u);
        time->minute = static_cast<WORD>(key % 100u);
    } else if (IsDayPeriod(period)) {
        time->year = static_cast<WORD>(key / 10000u);
        time->month = static_cast<WORD>(key / 100u % 100u);
        time->day = static_cast<WORD>(key % 100u);
    } else {
        return static_cast<std::uint32_t>(period - 1);
    }
    // The minute key 2203050931 answers 220305, with the year still counted from 1990; the day key
    // 20240305 answers just 2024.
    return key / 10000u;
}

BarDateTime BarDateTimeOf(const CTime& time) {
    BarDateTime fields;
    fields.year = static_cast<WORD>(time.GetYear());
    fields.month = static_cast<WORD>(time.GetMonth());
    fields.day = static_cast<WORD>(time.GetDay());
    fields.hour = static_cast<WORD>(time.GetHour());
    fields.minute = static_cast<WORD>(time.GetMinute());
    return fields;
}

int GetGridMinutes(const CStockInfo* stock) {
    if (stock == nullptr) return 30;
    const WORD type = stock->code.marketType;
    // Futures are told by the market key, forex and foreign markets by the class; within the
    // foreign class the key 0x5900 gets the shorter span.
    if (MarketKeyOf(type) == kMarketClassFutures) return 120;
    if (MarketClassOf(type) == kMarketClassForex) return 240;
    if (MarketClassOf(type) == kMarketClassForeign) return MarketKeyOf(type) == 0x5900 ? 120 : 240;
    return 30;
}
