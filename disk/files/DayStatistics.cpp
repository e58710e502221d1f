/*
 * Copies one set of day figures into either answer's record, initialised by position, so the
 * values must follow the order of its fields.
 */
#include "disk/files/DayStatistics.h"

#include <algorithm>

// The copy in DayFigures takes its length from the source, so a longer source would overrun
// record.prices.
static_assert(sizeof(DayFiguresRecord::prices) == sizeof(BarFigures().Prices()));

DayFiguresRecord DayStatistics::DayFigures() const {
    DayFiguresRecord record{minute, volume, amount, last, trades, {}, {}};
    const auto prices = figures.Prices();
    std::copy(prices.begin(), prices.end(), record.prices);
    return record;
}

HongKongStatisticsRecord DayStatistics::HongKong() const {
    HongKongStatisticsRecord record{minute + 1, volume, amount, reference, trades, {}, {}, figures.volatility};
    std::copy(std::begin(ratios), std::end(ratios), record.ratios);
    const auto prices = figures.Prices();
    std::copy(prices.begin(), prices.end(), record.prices);
    return record;
}
