#include "disk/files/DayStatistics.h"

#include <cstring>

namespace {

template <class T>
BYTE* PutStatistic(BYTE* at, const T& value) {
    std::memcpy(at, &value, sizeof value);
    return at + sizeof value;
}

BYTE* PutPrices(BYTE* at, const BarFigures& figures) {
    for (std::int32_t value : figures.Prices()) at = PutStatistic(at, value);
    return at;
}

}  // namespace

void DayStatistics::WriteDayFigures(BYTE* answer) const {
    BYTE* at = answer + 16;
    at = PutStatistic(at, minute);
    at = PutStatistic(at, volume);
    at = PutStatistic(at, amount);
    at = PutStatistic(at, last);
    at = PutStatistic(at, trades);
    PutPrices(at, figures);
}

void DayStatistics::WriteHongKong(BYTE* answer) const {
    BYTE* at = answer + 16;
    at = PutStatistic(at, minute + 1);
    at = PutStatistic(at, volume);
    at = PutStatistic(at, amount);
    at = PutStatistic(at, reference);
    at = PutStatistic(at, trades);
    for (std::int32_t ratio : ratios) at = PutStatistic(at, ratio);
    at = PutPrices(at, figures);
    PutStatistic(at, figures.volatility);
}
