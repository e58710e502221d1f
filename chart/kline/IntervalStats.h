#pragma once
// The statistics of an interval of a K-line figure's bars, as the
// interval-statistics window shows them. Prices are in stored units;
// times are calendar times of the bars' date keys.

#include <cstdint>

#include "comm/StockCode.h"

struct IntervalStats {
    // Date keys of the first and the last bar; both -1 asks for the
    // figure's selected bars.
    std::int32_t from = -1;
    std::int32_t to = -1;
    std::uint8_t unused[8] = {};
    StockCode stock;
    std::int32_t count = 0;
    std::int32_t firstOpen = 0;
    std::int32_t firstOpenTime = 0;
    std::int32_t highest = 0;
    std::int32_t highestTime = 0;
    std::int32_t lowest = 0;
    std::int32_t lowestTime = 0;
    std::int32_t lastClose = 0;
    std::int32_t lastCloseTime = 0;
    // The close before the interval, or the first open at the first bar.
    std::int32_t referencePrice = 0;
    double volumeSum = 0.0;
    double amountSum = 0.0;
    double closeSum = 0.0;
    double circulatingShares = 0.0;
};

class CWnd;

// The controls of an interval-statistics window, by their index.
struct IntervalWindow {
    CWnd* const* controls = nullptr;
    int count = 0;
};
