#pragma once
// What a price figure of an intraday region draws over its axis, and which
// values widen the axis: the price line alone, the price line with the
// average line (which widens the axis only for a day's answers), or one
// of the two ETF line sets instead. The region picks one with each update
// it hands the figure; the strategies hold no state and are shared.

#include <cstdint>

#include "chart/trend/TrendLinePainter.h"

struct TrendSeries;
struct TrendUpdate;

class TrendLineStrategy {
public:
    TrendLineStrategy() = default;
    TrendLineStrategy(const TrendLineStrategy&) = delete;
    TrendLineStrategy& operator=(const TrendLineStrategy&) = delete;
    virtual ~TrendLineStrategy() = default;

    static const TrendLineStrategy& PriceOnly();
    static const TrendLineStrategy& PriceWithAverage();
    // A day's answers: the average line widens the axis too.
    static const TrendLineStrategy& DayPriceWithAverage();
    static const TrendLineStrategy& LineSetA();
    static const TrendLineStrategy& LineSetB();

    // The deviation the update's slots ask for (the figure takes at least
    // its minimum); previous is the figure's deviation before it.
    virtual long long Deviation(const TrendSeries& series, const TrendUpdate& update, long long previous) const = 0;
    // Whether the lines are drawn over an indicator the figure carries.
    virtual bool DrawsOverIndicator() const = 0;
    // Draws count slots from first between top and bottom.
    virtual void Draw(TrendLinePainter& lines, TrendLinePainter::Positions positions, const TrendSeries& series,
                      int first, int count, double top, double bottom) const = 0;
};
