/*
 * Checks typed bar values: limits are inclusive, NaN and infinity fail, and equal prices count as
 * ordered.
 */
#include "data/common/TypedBar.h"

#include <cmath>

bool FitsBarField(double value, double high) { return std::isfinite(value) && value >= 0 && value <= high; }

bool IsOrderedBar(const KLineRecord& bar) {
    return bar.low <= bar.high && bar.open >= bar.low && bar.open <= bar.high && bar.close >= bar.low &&
           bar.close <= bar.high;
}
