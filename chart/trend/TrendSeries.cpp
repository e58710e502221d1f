/*
 * Hands out a series' raw pointer after checking that the vector holds count values: with 240
 * held, a count of 240 passes, while 241 and 0 give null.
 */
#include "chart/trend/TrendSeries.h"

const TrendPoint* TrendSeries::First(const std::vector<TrendPoint>& series, int count) {
    return count > 0 && series.size() >= static_cast<std::size_t>(count) ? series.data() : nullptr;
}

const std::int32_t* TrendSeries::First(const std::vector<std::int32_t>& series, int count) {
    return count > 0 && series.size() >= static_cast<std::size_t>(count) ? series.data() : nullptr;
}
