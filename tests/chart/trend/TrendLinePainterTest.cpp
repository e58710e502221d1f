#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chart/paint/CKxMinuteFigure.h"
#include "chart/trend/TrendLinePainter.h"
#include "chart/trend/TrendPoint.h"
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
        painter().BeginPaint(&dc);
    }
    ~TrendLinePainterTest() override { painter().EndPaint(); }

    CChartPainter& painter() { return figure_.painter; }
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
    charttest::PaintedFigure& figure_ = MakeFigure();
};

TEST_F(TrendLinePainterTest, VolumeLinesRiseFromTheBottomInTheColourOfThePriceMove) {
    const TrendPoint points[] = {Point(10), Point(9), Point(9), Point(12)};
    const std::int32_t volumes[] = {100, 20, 0, 0x7FFFFFFF};
    TrendLinePainter(painter()).DrawVolumeLines(positions, points, volumes, 0, 4, 200, 0, &rising_, &falling_);
    const auto lines = Lines();
    // The volume of 0 (the minimum) and the invalid one draw nothing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(HasLine({50, 220}, {50, 120}));
    EXPECT_EQ(lines[0].pen.lopnColor, rising_.colour);
    EXPECT_TRUE(HasLine({60, 220}, {60, 200}));
    EXPECT_EQ(lines[1].pen.lopnColor, falling_.colour);

    // From slot 1 on, slot 1 still compares with the minute before it;
    // without records everything rises.
    TrendLinePainter(painter()).DrawVolumeLines(positions, points, volumes, 1, 1, 200, 0, &rising_, &falling_);
    TrendLinePainter(painter()).DrawVolumeLines(positions, nullptr, volumes, 1, 1, 200, 0, &rising_, &falling_);
    ASSERT_EQ(Lines().size(), 4u);
    EXPECT_EQ(Lines()[2].pen.lopnColor, falling_.colour);
    EXPECT_EQ(Lines()[3].pen.lopnColor, rising_.colour);
}

TEST_F(TrendLinePainterTest, PriceLineBreaksAtMissingPricesAndMarksInformation) {
    const TrendPoint points[] = {Point(100), Point(150, TrendPoint::kHasInfo), Point(0), Point(50)};
    TrendLinePainter(painter()).DrawPointLine(positions, points, 0, 4, 200, 0, &rising_, TRUE);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(HasLine({50, 120}, {60, 70}));
    // Highlighted: one pixel wider than the item's pen.
    EXPECT_EQ(lines[0].pen.lopnWidth.x, 2);
    const auto marks = dc.RecordsOf(plat::DrawOp::Polygon);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_LT(marks[0].points[0].y, 70);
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
