#pragma once
// A security's figures of the days before a day, from its day bars: the
// averages of its last 10, 20 and 50 closes, its highs and lows of the
// last month (22 bars) and year (250 bars), in stored units, and the
// yearly volatility of its last 20 daily moves in percent x 1000; all 0
// without bars. The statistics answers of the right-hand tables carry
// them in this order.

#include <array>
#include <cstddef>
#include <cstdint>

#include "disk/files/KLineRecord.h"

struct BarFigures {
    std::int32_t average10 = 0;
    std::int32_t average20 = 0;
    std::int32_t average50 = 0;
    std::int32_t monthHigh = 0;
    std::int32_t monthLow = 0;
    std::int32_t yearHigh = 0;
    std::int32_t yearLow = 0;
    std::int32_t volatility = 0;

    // The seven prices, averages first, in the order the answers carry them.
    std::array<std::int32_t, 7> Prices() const {
        return {average10, average20, average50, monthHigh, monthLow, yearHigh, yearLow};
    }

    // The figures of the bars dated before the date (YYYYMMDD).
    static BarFigures Before(const KLineArray& bars, int date);
    // The number of bars dated before the date.
    static std::size_t CountBefore(const KLineArray& bars, int date);
};
static_assert(sizeof(BarFigures) == 32);
