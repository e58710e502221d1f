#pragma once
// The data of an intraday region that its figures draw: per slot the
// minute record, the volume, the average price and, on the index lead
// pages, the lead bar (rises minus falls); and the two sets of ETF lines.
// The region owns it, fills it from answers and pushes and may resize it
// at any time; a figure keeps a pointer to the object, never into its
// vectors, and reads a slot only while it is inside the vector it reads.

#include <cstdint>
#include <vector>

#include "chart/trend/CTrendLineSet.h"
#include "chart/trend/TrendPoint.h"

struct TrendSeries {
    TrendSeries() = default;
    TrendSeries(const TrendSeries&) = delete;
    TrendSeries& operator=(const TrendSeries&) = delete;

    // The first count values of a series, or null when it holds fewer.
    static const TrendPoint* First(const std::vector<TrendPoint>& series, int count);
    static const std::int32_t* First(const std::vector<std::int32_t>& series, int count);
    // The number of slots from first that the series holds, at most count.
    template <class T>
    static int Held(const std::vector<T>& series, int first, int count) {
        const int held = static_cast<int>(series.size()) - first;
        return held < count ? (held > 0 ? held : 0) : count;
    }

    std::vector<TrendPoint> minutes;
    std::vector<std::int32_t> volumes;
    std::vector<std::int32_t> averages;
    std::vector<std::int32_t> leadBars;
    // Drawn over the price figure, and in the line figure.
    CTrendLineSet lineSetA;
    CTrendLineSet lineSetB;
};
