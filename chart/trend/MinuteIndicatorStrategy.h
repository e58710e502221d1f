#pragma once
// What an index indicator figure of the index indicator page shows: its
// look, the line it plots of the index region's series and the values it
// titles for the cursor minute. The figure keeps the range, the cursor and
// the painting; the strategies hold no state and are shared.

#include <cstdint>
#include <vector>

#include "chart/core/TitleItem.h"
#include "chart/trend/CDrawTMinuteIndicator.h"
#include "chart/trend/TrendLinePainter.h"

class MinuteIndicatorStrategy {
public:
    MinuteIndicatorStrategy() = default;
    MinuteIndicatorStrategy(const MinuteIndicatorStrategy&) = delete;
    MinuteIndicatorStrategy& operator=(const MinuteIndicatorStrategy&) = delete;
    virtual ~MinuteIndicatorStrategy() = default;

    // The rises minus the falls of the index's members (kinds 22 and 31).
    static const MinuteIndicatorStrategy& LongShort();
    // The advance-decline line (kinds 21 and 30).
    static const MinuteIndicatorStrategy& Adl();

    virtual const CDrawTMinuteIndicator::Look& GetLook() const = 0;
    // Plots count minutes of the series from first on the range.
    virtual void Plot(TrendLinePainter& lines, TrendLinePainter::Positions positions, const std::int32_t* series,
                      int first, int count, double max, double min) const = 0;
    // The title items of a minute's value, already in the figure's unit.
    virtual std::vector<TitleItem> ValueItems(double value) const = 0;
};
