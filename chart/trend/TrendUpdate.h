#pragma once
// What a trend region tells its figures after an answer or a push changed
// its series (TrendSeries): how many slots hold data, from which slot on
// they may have changed, the previous close and what the figure draws.
// The figures read the values from the series they were given.

#include <cstdint>

class TrendLineStrategy;

struct TrendUpdate {
    // Slots holding data; 0 clears the figure.
    std::int32_t count = 0;
    // First slot whose value may have changed: 0 after a complete
    // update, the previous count minus 1 after a push.
    std::int32_t firstChanged = 0;
    // The previous close, the centre of the price axis.
    std::int32_t base = 0;
    // Passed through from the answer or push: a price above the base and
    // one below it (0 when the region has none).
    std::int32_t extraAbove = 0;
    std::int32_t extraBelow = 0;
    // Price figures: the lines drawn; null for the price line alone.
    const TrendLineStrategy* lines = nullptr;
    // Index figures: the lead pages' average line and lead bars too.
    bool leadSeries = false;
};
