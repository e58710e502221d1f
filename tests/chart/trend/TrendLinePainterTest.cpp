#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "chart/trend/TrendLinePainter.h"
#include "chart/trend/TrendPoint.h"
#include "formula/PublicFormulaObjects.h"
#include "tests/chart/core/ChartPainterFixture.h"

namespace trendtest {
namespace {

using charttest::ChartPainterTest;
using Position = CKxMinuteFigure::PointPosition;

// Slots at x 50, 60, 70, 80 over the fixture's chart rectangle (40, 20) -
// (240, 220): a value v of the range 0 - 200 lies at row 220 - v.
class TrendLinePainterTest : public ChartPainterTest {
protected:
    TrendLinePainterTest() {
        painter_.AddFlags(CChartPainter::kTopMargin | CChartPainter::kBottomMargin);
        painter_.SetMargins(40, 20, 40, 20);
        painter_.SetXYRange(0, 0, 200, 200);
        painter_.SetDrawRect(CRect(0, 0, 280, 240));
        painter_.BeginPaint(&dc);
    }
    ~TrendLinePainterTest() override { painter_.EndPaint(); }

    CAreaStatChart& painter() { return painter_; }
    static TrendPoint Point(std::int32_t price, std::uint16_t flags = 0) {
        TrendPoint point;
        point.price = price;
        point.flags = flags;
        return point;
    }

    const std::vector<Position> positions{{50.0f, 0}, {60.0f, 1}, {70.0f, 2}, {80.0f, 3}, {240.0f, 240}};
    const ColorItem rising_{RGB(255, 0, 0), 0, 1};
    const ColorItem falling_{RGB(0, 255, 0), 0, 1};

private:
    charttest::PaintedFigure owner_;
    CAreaStatChart painter_{&owner_};
};

// The figure painter draws the sticks and the line: the slots from first
// and the records' prices as the rise/fall series.
TEST_F(TrendLinePainterTest, VolumeLinesRiseFromTheBottomInTheColourOfThePriceMove) {
    const TrendPoint points[] = {Point(10), Point(9), Point(9), Point(12)};
    const std::int32_t volumes[] = {100, 20, 0, 50};
    TrendLinePainter(painter()).DrawVolumeLines(positions, points, volumes, 0, 3, 200, 0, &rising_, &falling_);
    const auto lines = Lines();
    // The volume of 0 (the minimum) draws nothing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(HasLine({50, 219}, {50, 121}));
    EXPECT_EQ(lines[0].pen.lopnColor, rising_.colour);
    EXPECT_TRUE(HasLine({60, 219}, {60, 201}));
    EXPECT_EQ(lines[1].pen.lopnColor, falling_.colour);

    // From slot 2 on: slot 3 rose from slot 2, drawn at the second position.
    TrendLinePainter(painter()).DrawVolumeLines(positions, points, volumes, 2, 2, 200, 0, &rising_, &falling_);
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_TRUE(HasLine({60, 219}, {60, 171}));
    EXPECT_EQ(Lines()[2].pen.lopnColor, rising_.colour);
}

TEST_F(TrendLinePainterTest, PriceLineBreaksAtMissingPricesAndMarksInformation) {
    GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
    ASSERT_NE(GetPublicFormulaObjects().GetImageList(), nullptr);
    const TrendPoint points[] = {Point(100), Point(150, TrendPoint::kHasInfo), Point(0), Point(50, TrendPoint::kHasInfo)};
    TrendLinePainter(painter()).DrawPointLine(positions, points, 0, 4, 200, 0, &rising_, FALSE);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_TRUE(HasLine({50, 120}, {60, 70}));
    EXPECT_TRUE(HasLine({78, 170}, {83, 170})) << "the price after the gap joins none: a stroke";
    // Each marked minute, the last one too, shows the information image
    // at the top of the chart.
    const auto marks = dc.RecordsOf(plat::DrawOp::Image);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].rect.left, 60 - 12);
    EXPECT_EQ(marks[1].rect.left, 80 - 12);
    EXPECT_EQ(marks[0].rect.top, 20);

    // Highlighted: selection markers along the line.
    const std::size_t before = dc.Records().size();
    TrendLinePainter(painter()).DrawPointLine(positions, points, 0, 2, 200, 0, &rising_, TRUE);
    EXPECT_GT(dc.Records().size() - before, 2u);
}

// The day's first minute has a price but no other to join: a level stroke
// shows it, for the price and for a line of values alike.
TEST_F(TrendLinePainterTest, TheFirstMinuteAloneIsAShortStroke) {
    const TrendPoint points[] = {Point(100)};
    TrendLinePainter(painter()).DrawPointLine(positions, points, 0, 1, 200, 0, &rising_, FALSE);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(HasLine({48, 120}, {53, 120}));
    EXPECT_EQ(Lines()[0].pen.lopnColor, rising_.colour);

    const std::int32_t values[] = {150, 0x7FFFFFFF, 20, 30};
    TrendLinePainter(painter()).DrawIntLine(positions, values, 0, 4, 200, 0, &falling_);
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_TRUE(HasLine({48, 70}, {53, 70}));
    EXPECT_TRUE(HasLine({70, 200}, {80, 190})) << "joined slots draw no stroke";
}

TEST_F(TrendLinePainterTest, NothingIsDrawnWithoutARangeOrData) {
    const std::int32_t values[] = {1, 2, 3, 4};
    TrendLinePainter lines(painter());
    lines.DrawIntLine(positions, values, 0, 4, 100, 100, &rising_);
    lines.DrawIntLine(positions, nullptr, 0, 4, 200, 0, &rising_);
    lines.DrawIntLine(positions, values, 0, 4, 200, 0, nullptr);
    // More slots than positions are cut to the positions.
    lines.DrawIntLine(std::span(positions).first(2), values, 0, 4, 200, 0, &rising_);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(HasLine({50, 219}, {60, 218}));
}

}  // namespace
}  // namespace trendtest
