#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "chart/core/ChartValueRange.h"
#include "chart/kline/IntervalStats.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/CDrawTOverlayTrend.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "chart/trend/TrendAxisApi.h"
#include "chart/trend/TrendLineStrategy.h"
#include "chart/trend/TrendSeries.h"
#include "comm/CStockInfo.h"
#include "platform/gdi/DrawRecord.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/chart/trend/TrendFigureFixture.h"

namespace trendtest {
namespace {

// A day of three minutes around a previous close of 10000 (price units of
// 1000, two decimals) on 16 rows.
class PriceFigureTest : public charttest::ChartPainterTest {
protected:
    PriceFigureTest() {
        price.Size(3, 16);
        price.SetTrendSeries(&series);
        series.minutes.resize(3);
        for (TrendPoint& minute : series.minutes) minute.price = 10000;
        series.averages = {10000, 10000, 10000};
    }

    static TrendUpdate WithAverage(int count, int firstChanged = 0, int base = 0) {
        return UpdateOf(count, firstChanged, base, &TrendLineStrategy::PriceWithAverage());
    }

    // Lines drawn in the colour of a settings item.
    int LinesInColour(int item) const { return LinesIn(ItemColour(item)); }
    int LinesIn(COLORREF colour) const {
        int n = 0;
        for (const auto& line : Lines()) n += line.pen.lopnColor == colour ? 1 : 0;
        return n;
    }

    SizedFigure<CDrawTStockTrend> price;
    FakeTrendRegion region;
    TrendSeries series;
};

TEST_F(PriceFigureTest, AFlatDayStillShowsOnePriceStepPerRow) {
    double range = -1.0;
    price.SeriesChanged(WithAverage(3, 0, 10000), &range, nullptr);
    EXPECT_EQ(price.GetDeviation(), 80);
    EXPECT_DOUBLE_EQ(price.GetValuePerRow(), 10.0);
    // Without a region the range is the value per row.
    EXPECT_DOUBLE_EQ(range, 10.0);

    // Prices beyond the minimum widen it; a push never narrows it.
    series.minutes[1].price = 10300;
    price.SeriesChanged(WithAverage(3, 0, 10000), &range, nullptr);
    EXPECT_EQ(price.GetDeviation(), 300);
    series.minutes[1].price = 10000;
    price.SeriesChanged(WithAverage(3, 2, 10000), &range, nullptr);
    EXPECT_EQ(price.GetDeviation(), 300);
}

// High and low marks of hostile answers, as fuzzing found them: the
// deviation is computed without overflow, marks that are no price count
// for nothing, and the base plus or minus the deviation stays an int.
TEST_F(PriceFigureTest, MarksOfAnyValueGiveADeviationTheAxisCanShow) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    const struct {
        std::int32_t above, below, base;
        std::int32_t deviation;
    } cases[] = {
        {kMost, kLeast, 10000, 80},
        {kLeast, kMost, 10000, 80},
        {kMost, 1, 10000, kMost - 10000},
        {kMost, kMost, 10000, 80},
        {20000, 5000, kMost - 100, 100},
        {1, 1, 10000, 80},
        {20000, 5000, 10000, 10000},
    };
    for (const auto& c : cases) {
        TrendUpdate update = WithAverage(3, 0, c.base);
        update.extraAbove = c.above;
        update.extraBelow = c.below;
        double range = -1.0;
        price.SeriesChanged(update, &range, nullptr);
        EXPECT_EQ(price.GetDeviation(), c.deviation) << c.above << " " << c.below << " " << c.base;
        EXPECT_DOUBLE_EQ(range, 2.0 * c.deviation / 16);
    }
}

TEST_F(PriceFigureTest, TheFixedAxisDrawsTenPercentOfTheBase) {
    price.SetParent(&region);
    region.mode = 2;
    region.range = 0.1;
    double range = 0.0;
    series.minutes[1].price = 10300;
    price.SeriesChanged(WithAverage(3, 0, 10000), &range, nullptr);
    EXPECT_DOUBLE_EQ(range, kFixedTrendAxisRange);

    price.Draw(&dc, price.GetRect());
    // 10000 x 0.1 over half of the 16 rows, one row more each way.
    const CChartPainter& painter = *price.GetPainter();
    EXPECT_DOUBLE_EQ(painter.GetExtra(), 125.0);
    EXPECT_DOUBLE_EQ(painter.GetMin(), 10000 - 9 * 125);
    EXPECT_DOUBLE_EQ(painter.GetMax(), 10000 + 9 * 125);
    EXPECT_EQ(region.titlePainter, nullptr);
}

// A value per row in fractions of a price unit still centres the axis on
// the previous close: the middle line is the close, its label reads 0.
TEST_F(PriceFigureTest, TheAxisStaysCentredOnThePreviousClose) {
    for (TrendPoint& minute : series.minutes) minute.price = 3175;
    series.minutes[1].price = 3300;
    double range = 0.0;
    price.SeriesChanged(WithAverage(3, 0, 3175), &range, nullptr);
    ASSERT_NE(price.GetValuePerRow(), static_cast<int>(price.GetValuePerRow()));
    price.Draw(&dc, price.GetRect());
    const CChartPainter& painter = *price.GetPainter();
    EXPECT_DOUBLE_EQ(painter.GetMax() - 3175, 3175 - painter.GetMin());
}

TEST_F(PriceFigureTest, TheOverlayRangeOnlyGrowsAsAFractionOfTheBase) {
    price.SetParent(&region);
    region.mode = 1;
    double range = 0.05;
    series.minutes[1].price = 10300;
    price.SeriesChanged(WithAverage(3, 0, 10000), &range, nullptr);
    EXPECT_DOUBLE_EQ(range, 0.05);
    series.minutes[1].price = 11000;
    price.SeriesChanged(WithAverage(3, 0, 10000), &range, nullptr);
    EXPECT_DOUBLE_EQ(range, 0.1);
}

// Pushes keep the least deviation and the percent range between updates;
// a change of the rows, the price step or the base works them out again.
TEST_F(PriceFigureTest, TheScaleFollowsEachChangeOfRowsStepAndBase) {
    price.SetParent(&region);
    region.mode = 1;
    const struct {
        int rows, unit, decimals;
        std::int32_t base;
        std::int32_t deviation;
        double valuePerRow, percent;
    } steps[] = {
        {16, 1000, 2, 10000, 80, 10.0, 0.008},    // a step of 10 per row
        {20, 1000, 2, 10000, 100, 10.0, 0.01},    // more rows
        {20, 1000, 1, 10000, 1000, 100.0, 0.1},   // a step of 100
        {20, 1000, 1, 20000, 1000, 100.0, 0.05},  // a new base
        {16, 1000, 1, 20000, 1000, 125.0, 0.05},  // fewer rows: the deviation stays
        {16, 5000, 1, 20000, 4000, 500.0, 0.2},   // a step of 500
    };
    for (const auto& step : steps) {
        price.Size(3, step.rows);
        price.SetPeriod(step.unit, step.decimals, FALSE);
        for (TrendPoint& minute : series.minutes) minute.price = step.base;
        double range = 0.0;
        price.SeriesChanged(WithAverage(3, 2, step.base), &range, nullptr);
        EXPECT_EQ(price.GetDeviation(), step.deviation) << step.rows << " " << step.unit << " " << step.base;
        EXPECT_DOUBLE_EQ(price.GetValuePerRow(), step.valuePerRow) << step.rows << " " << step.unit;
        EXPECT_DOUBLE_EQ(range, step.percent) << step.rows << " " << step.unit << " " << step.base;
    }
}

TEST_F(PriceFigureTest, AnEmptyUpdateLeavesOnlyTheGrid) {
    // The grid may share a colour with the lines: compare two paints.
    price.SeriesChanged(WithAverage(3, 0, 10000), nullptr, nullptr);
    price.Draw(&dc, price.GetRect());
    const int pricePaint = LinesInColour(30);
    const int averagePaint = LinesInColour(32);

    double range = 0.3;
    price.SeriesChanged(WithAverage(0), &range, nullptr);
    EXPECT_DOUBLE_EQ(range, 0.0);
    EXPECT_EQ(price.GetCount(), 0);
    price.Draw(&dc, price.GetRect());
    const int priceGrid = LinesInColour(30) - pricePaint;
    const int averageGrid = LinesInColour(32) - averagePaint;
    EXPECT_EQ(pricePaint - priceGrid, 2);
    EXPECT_EQ(averagePaint - averageGrid, 2);
}

// The lines drawn are the strategy's: the price line with or without the
// average, or a line set instead, whose values alone fit the axis.
TEST_F(PriceFigureTest, TheStrategyChoosesTheLinesAndWhatWidensTheAxis) {
    series.averages[1] = 10500;
    series.minutes[2].price = 10200;
    series.lineSetA.AddKeys({CTrendLineSet::kLineIopv});
    series.lineSetA.Resize(3);
    series.lineSetA.GetLine(CTrendLineSet::kLineIopv)->values = {10000, 9000, 10000};
    const COLORREF iopv = CTrendLineSet::GetLineStyle(CTrendLineSet::kLineIopv)->GetColor();
    const struct {
        const TrendLineStrategy* lines;
        std::int32_t deviation;
        int priceLines, averageLines, setLines;
    } cases[] = {
        {&TrendLineStrategy::PriceOnly(), 200, 2, 0, 0},
        {&TrendLineStrategy::PriceWithAverage(), 200, 2, 2, 0},
        {&TrendLineStrategy::DayPriceWithAverage(), 500, 2, 2, 0},
        {&TrendLineStrategy::LineSetA(), 1000, 0, 0, 2},
        {&TrendLineStrategy::LineSetB(), 80, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SizedFigure<CDrawTStockTrend> figure;
        figure.Size(3, 16);
        figure.SetTrendSeries(&series);
        // The grid may share the lines' colours: count what a paint adds
        // to the paint of the grid alone.
        const auto paint = [&] {
            const std::array<int, 3> before{LinesInColour(30), LinesInColour(32), LinesIn(iopv)};
            figure.Draw(&dc, figure.GetRect());
            return std::array<int, 3>{LinesInColour(30) - before[0], LinesInColour(32) - before[1],
                                      LinesIn(iopv) - before[2]};
        };
        figure.SeriesChanged(UpdateOf(0), nullptr, nullptr);
        const std::array<int, 3> grid = paint();
        figure.SeriesChanged(UpdateOf(3, 0, 10000, c.lines), nullptr, nullptr);
        EXPECT_EQ(figure.GetDeviation(), c.deviation);
        const std::array<int, 3> drawn = paint();
        EXPECT_EQ(drawn[0] - grid[0], c.priceLines);
        EXPECT_EQ(drawn[1] - grid[1], c.averageLines);
        EXPECT_EQ(drawn[2] - grid[2], c.setLines);
    }
}

// The region may renew its series at any time: the figure draws what the
// series holds now, never past it (ASan checks the reads).
TEST_F(PriceFigureTest, AFigureDrawsTheSeriesAsItIsAfterItMovesOrShrinks) {
    price.SeriesChanged(WithAverage(3, 0, 10000), nullptr, nullptr);
    series.minutes.assign(1000, series.minutes[0]);
    series.averages.assign(1000, 10000);
    price.Draw(&dc, price.GetRect());
    series.minutes.resize(1);
    series.minutes.shrink_to_fit();
    series.averages.clear();
    series.averages.shrink_to_fit();
    const std::size_t drawn = Lines().size();
    price.Draw(&dc, price.GetRect());
    EXPECT_GT(Lines().size(), drawn) << "the grid";
    IntervalStats stats;
    price.SetSelection(3.0f, 1.0f);
    EXPECT_EQ(price.GetIntervalStats(&stats), 1);
    EXPECT_EQ(stats.count, 1);
}

TEST_F(PriceFigureTest, AxisRangeExchangeAndTitle) {
    ChartValueRange range{12.5, 100, 9000};
    EXPECT_EQ(price.TransferAxisRange(&range, TRUE), 1);
    range = {};
    price.TransferAxisRange(&range, FALSE);
    EXPECT_DOUBLE_EQ(range.value, 12.5);
    EXPECT_EQ(range.first, 100);
    EXPECT_EQ(range.second, 9000);
    range = {CDrawTStockTrend::kKeepValue, CDrawTStockTrend::kKeepValue, 7000};
    price.TransferAxisRange(&range, TRUE);
    EXPECT_EQ(price.GetDeviation(), 100);
    EXPECT_EQ(price.GetBase(), 7000);
    EXPECT_EQ(price.TransferAxisRange(nullptr, FALSE), 0);

    EXPECT_EQ(price.GetTitle(), CString("[分时走势]"));
    price.AddStyle(CDrawTStockTrend::kTickStyle);
    EXPECT_EQ(price.GetTitle(), CString("[TICK图]"));
}

TEST_F(PriceFigureTest, IntervalStatisticsOfTheSelectedSlots) {
    const std::int32_t prices[] = {10100, 10200, 9900};
    for (int i = 0; i < 3; ++i) series.minutes[i].price = prices[i];
    price.SeriesChanged(WithAverage(3, 0, 10000), nullptr, nullptr);
    CStockInfo stock;
    stock.code.SetCode("600000");
    stock.referencePrice = 9950;
    price.SetStockInfo(&stock);

    // Slots 1 and 2: the price before them is slot 0's.
    price.SetSelection(2.0f, 1.0f);
    IntervalStats stats;
    ASSERT_EQ(price.GetIntervalStats(&stats), 1);
    EXPECT_EQ(stats.count, 2);
    EXPECT_EQ(stats.stock.CodeView(), "600000");
    EXPECT_EQ(stats.firstOpen, 10200);
    EXPECT_EQ(stats.highest, 10200);
    EXPECT_EQ(stats.lowest, 9900);
    EXPECT_EQ(stats.lastClose, 9900);
    EXPECT_EQ(stats.referencePrice, 10100);

    // From slot 0 the reference is the previous close.
    price.SetSelection(3.0f, 1.0f);
    stats = IntervalStats();
    ASSERT_EQ(price.GetIntervalStats(&stats), 1);
    EXPECT_EQ(stats.count, 3);
    EXPECT_EQ(stats.referencePrice, 9950);

    // Dates need a data block; a selection beyond the slots finds none.
    stats = IntervalStats();
    stats.from = 20240102;
    stats.to = 20240103;
    EXPECT_EQ(price.GetIntervalStats(&stats), 0);
    price.SetSelection(1.0f, 5.0f);
    stats = IntervalStats();
    EXPECT_EQ(price.GetIntervalStats(&stats), 0);
}

TEST_F(PriceFigureTest, TheSelectedOverlayIsHighlightedAndATitleClickMovesIt) {
    SizedFigure<CDrawTOverlayTrend> first;
    SizedFigure<CDrawTOverlayTrend> second;
    const ColorItem colour(RGB(1, 2, 3), 0, 1);
    for (SizedFigure<CDrawTOverlayTrend>* overlay : {&first, &second}) {
        overlay->Size(3, 16);
        overlay->m_data.minutes = series.minutes;
        overlay->m_pColour = &colour;
        overlay->SetParent(&region);
        overlay->SeriesChanged(UpdateOf(3, 0, 10000), nullptr, nullptr);
    }
    first.m_nIndex = 0;
    second.m_nIndex = 1;
    CDrawTOverlayTrend::SetSelected(0);
    // The selected overlay's line carries the painter's selection markers.
    const auto markersOf = [this](CDrawTOverlayTrend& overlay) {
        const std::size_t before = dc.RecordsOf(plat::DrawOp::InvertRect).size();
        overlay.Draw(&dc, overlay.GetRect());
        return dc.RecordsOf(plat::DrawOp::InvertRect).size() - before;
    };
    EXPECT_GT(markersOf(first), 0u);
    EXPECT_EQ(markersOf(second), 0u);

    const int top = second.GetPainter()->GetTitleRect().top;
    const DWORD item = MAKELONG(100, 40);
    EXPECT_EQ(second.HitTestTitle(item, 90, top + 5), 0);
    EXPECT_EQ(second.HitTestTitle(item, 120, top + 5), 1);
    EXPECT_TRUE(second.IsSelected());
    EXPECT_EQ(markersOf(first), 0u);
    EXPECT_GT(markersOf(second), 0u);
    CDrawTOverlayTrend::SetSelected(0);

    // The region's overlays follow the price figure, not each other.
    price.SetParent(&region);
    price.MoveTo(CRect(0, 0, 300, 150));
    EXPECT_EQ(region.movedTo, CRect(0, 0, 300, 150));
    region.movedTo = CRect();
    first.MoveTo(CRect(0, 0, 200, 100));
    EXPECT_TRUE(region.movedTo.IsRectEmpty());
}

// A replay draws the price and average lines up to its position only.
TEST_F(PriceFigureTest, AReplayDrawsThePriceUpToItsPosition) {
    for (int i = 0; i < 3; ++i) series.minutes[static_cast<std::size_t>(i)].price = 10000 + 100 * i;
    double range = -1.0;
    price.SeriesChanged(WithAverage(3, 0, 10000), &range, nullptr);
    const auto lines = [this](bool replay) {
        plat::RecordingDC surface(400, 200);
        if (replay) {
            price.DrawReplay(&surface, price.GetRect());
        } else {
            price.Draw(&surface, price.GetRect());
        }
        return surface.RecordsOf(plat::DrawOp::Line).size();
    };
    const std::size_t whole = lines(false);
    // The price and the average: a lone minute's stroke each at position
    // 1, one segment each at 2, two at 3.
    price.BeginReplay();
    const std::size_t none = lines(true);
    price.ReplayStep(1);
    const std::size_t one = lines(true);
    price.ReplayStep(1);
    const std::size_t two = lines(true);
    price.ReplayStep(1);
    EXPECT_EQ(one, none + 2);
    EXPECT_EQ(two, one);
    EXPECT_EQ(lines(true), two + 2);
    price.EndReplay();
    EXPECT_EQ(lines(false), whole);
}

}  // namespace
}  // namespace trendtest
