#pragma once
// One star of the star field: a stock placed by the values of the two
// chosen fields, with its move against the reference price and whether it
// is the chosen star.

#include <cstdint>

#include "chart/core/ChartValueApi.h"

class CStockInfo;

struct StarRecord {
    // Trends: the last price above, below or at the reference price.
    static constexpr std::uint8_t kRising = 0;
    static constexpr std::uint8_t kFalling = 1;
    static constexpr std::uint8_t kLevel = 2;
    static constexpr std::uint16_t kSelected = 0x100;
    // A value not known yet.
    static constexpr double kNoValue = static_cast<double>(kChartInvalidHigh);

    // The chart image of the star: 91-93 red, green, white by trend, 94-96
    // the same in a ring when chosen; 91 for an unknown trend.
    int GetImageIndex() const;
    bool IsSelected() const { return (flags & kSelected) != 0; }

    double x = kNoValue;
    double y = kNoValue;
    std::int32_t spare = 0;
    std::uint8_t trend = kRising;
    std::uint16_t flags = 0;
    const CStockInfo* stock = nullptr;
};
