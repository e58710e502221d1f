/*
 * Works out how far prices or extra lines stray from a base value, and draws those same lines.
 * Deviation scans the slots from the first changed one and combines the result with the marks the
 * update passes; Draw strokes the lines through a TrendLinePainter between a given top and bottom.
 * The strategies hold nothing but fixed settings, so each accessor returns one shared constant
 * object and the series data comes in as arguments.
 */
#include "chart/trend/TrendLineStrategy.h"

#include <algorithm>
#include <span>

#include "chart/core/CChartPainter.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "chart/trend/TrendSeries.h"
#include "chart/trend/TrendUpdate.h"

namespace {

// Colour items of the settings.
constexpr int kPriceLineColour = 30;
constexpr int kAverageLineColour = 32;

// A view without a copy, valid until the vector reallocates or is destroyed.
std::span<const BYTE> PointBytes(const std::vector<TrendPoint>& points) {
    return {reinterpret_cast<const BYTE*>(points.data()), points.size() * sizeof(TrendPoint)};
}

std::span<const std::int32_t> Values(const std::vector<std::int32_t>& values) {
    return {values.data(), values.size()};
}

// The marks an answer passes besides the slots: a price above the base
// and one below it; marks that are no price are none.
struct PassedMarks {
    // With base 1000, above 1030 and below 980, extra is 30, the larger distance. A missing below
    // mark counts as 0 and would make extra at least the base, so extra is used where both marks
    // are present.
    explicit PassedMarks(const TrendUpdate& update)
        : above(std::max(update.extraAbove, 0)),
          below(std::max(update.extraBelow, 0)),
          extra(std::max(update.base - below, above - update.base)) {}

    long long above;
    long long below;
    long long extra;
};

class PriceLines : public TrendLineStrategy {
public:
    PriceLines(bool drawsAverage, bool averageWidens) : m_drawsAverage(drawsAverage), m_averageWidens(averageWidens) {}

    long long Deviation(const TrendSeries& series, const TrendUpdate& update, long long previous) const override {
        const int first = std::max(update.firstChanged, 0);
        const int end = update.count;
        const PassedMarks marks(update);
        const long long prices = CKxMinuteFigure::MaxAbsDeviationRec(PointBytes(series.minutes), first, end,
                                                                     update.base, 0);
        const auto withAverage = [&](long long deviation) {
            // Averages widen the deviation for DayPriceWithAverage alone; PriceWithAverage draws
            // them too, but a value out of range is held at the chart edge.
            if (!m_drawsAverage || !m_averageWidens || series.averages.empty()) return deviation;
            return std::max<long long>(deviation,
                                       CKxMinuteFigure::MaxAbsDeviation(Values(series.averages), first, end,
                                                                        update.base, static_cast<int>(deviation)));
        };
        // Equal marks start afresh from the scanned prices, so the deviation can shrink: previous
        // 50 and prices 20 give 20. Two different marks take the largest of three, so 50, 20 and
        // an extra of 30 give 50, and averages are left out. With a mark missing, the previous
        // deviation is the floor.
        if (marks.above == marks.below && marks.above != 0) return withAverage(prices);
        if (marks.above != 0 && marks.below != 0) return std::max({previous, prices, marks.extra});
        return withAverage(std::max(previous, prices));
    }

    bool DrawsOverIndicator() const override { return false; }

    void Draw(TrendLinePainter& lines, TrendLinePainter::Positions positions, const TrendSeries& series, int first,
              int count, double top, double bottom) const override {
        count = TrendSeries::Held(series.minutes, first, count);
        if (m_drawsAverage) {
            lines.DrawIntLine(positions, TrendSeries::First(series.averages, first + count), first, count, top, bottom,
                              CChartPainter::FindColorItem(kAverageLineColour));
        }
        // Drawn last so that the price lies over the average.
        lines.DrawPointLine(positions, TrendSeries::First(series.minutes, first + count), first, count, top, bottom,
                            CChartPainter::FindColorItem(kPriceLineColour), FALSE);
    }

private:
    bool m_drawsAverage;
    bool m_averageWidens;
};

class LineSetLines : public TrendLineStrategy {
public:
    // The member pointer picks lineSetA or lineSetB, so one class serves both sets.
    explicit LineSetLines(CTrendLineSet TrendSeries::*set) : m_set(set) {}

    long long Deviation(const TrendSeries& series, const TrendUpdate& update, long long previous) const override {
        (void)previous;
        const int first = std::max(update.firstChanged, 0);
        const PassedMarks marks(update);
        // The marks count when both are present; previous is not used, so without marks and lines
        // the result is 0.
        long long deviation = marks.above > 0 && marks.below > 0 ? marks.extra : 0;
        (series.*m_set).ForEachLine([&](WORD, const TrendLineEntry& line) {
            deviation = std::max<long long>(
                deviation, CKxMinuteFigure::MaxAbsDeviation(Values(line.values), first, update.count, update.base, 0));
        });
        return deviation;
    }

    bool DrawsOverIndicator() const override { return true; }

    void Draw(TrendLinePainter& lines, TrendLinePainter::Positions positions, const TrendSeries& series, int first,
              int count, double top, double bottom) const override {
        (series.*m_set).ForEachLine([&](WORD, const TrendLineEntry& line) {
            // DrawIntLine reads up to slot first + count - 1 without knowing the length, so a
            // shorter line, such as one added but not yet resized, is skipped whole.
            if (line.Count() < first + count) return;
            lines.DrawIntLine(positions, line.values.data(), first, count, top, bottom, line.style);
        });
    }

private:
    CTrendLineSet TrendSeries::*m_set;
};

}  // namespace

const TrendLineStrategy& TrendLineStrategy::PriceOnly() {
    static const PriceLines lines(false, false);
    return lines;
}

const TrendLineStrategy& TrendLineStrategy::PriceWithAverage() {
    static const PriceLines lines(true, false);
    return lines;
}

const TrendLineStrategy& TrendLineStrategy::DayPriceWithAverage() {
    static const PriceLines lines(true, true);
    return lines;
}

const TrendLineStrategy& TrendLineStrategy::LineSetA() {
    static const LineSetLines lines(&TrendSeries::lineSetA);
    return lines;
}

const TrendLineStrategy& TrendLineStrategy::LineSetB() {
    static const LineSetLines lines(&TrendSeries::lineSetB);
    return lines;
}
