#pragma once
// The statistics of a range of an intraday region's slots, as the interval
// statistics window shows them. The caller fills the dates and times (both
// dates -1: the range the user selected on the chart); prices are in stored
// units, the slot times in seconds since 1970.

#include <cstdint>

#include "comm/StockCode.h"

struct TrendIntervalStats {
    // YYYYMMDD; filled from the slots in the multi-day view.
    std::int32_t startDate = -1;
    std::int32_t endDate = -1;
    // HHMM; a negative one is filled from the slot.
    std::int32_t startTime = -1;
    std::int32_t endTime = -1;
    StockCode stock;
    std::int32_t count = 0;
    std::int32_t firstPrice = 0;
    std::int32_t firstTime = 0;
    std::int32_t highest = 0;
    std::int32_t highestTime = 0;
    std::int32_t lowest = 0;
    std::int32_t lowestTime = 0;
    std::int32_t lastPrice = 0;
    std::int32_t lastTime = 0;
    // The slot before the range, or the previous close.
    std::int32_t previousPrice = 0;
    // Sum of volume x price x 0.0001.
    double amount = 0.0;
    double volumeSum = 0.0;
    double averageSum = 0.0;
    double circulatingShares = 0.0;
};
