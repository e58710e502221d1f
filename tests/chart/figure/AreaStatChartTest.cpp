/*
 * Checks CAreaStatChart by painting known data into the fixture's dc and reading back the records
 * it leaves there. SetUp opens a paint on a plot of 200 by 200 pixels whose world range is also
 * 200 by 200, so expected device points can be worked out by hand as x + 40 and 220 - y. The tests
 * go on from this mapping to sticks, flagged lines and candle markers. Records pile up within a
 * test, which is why several checks compare the count before and after a call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chart/figure/CAreaStatChart.h"
#include "disk/files/KLineRecord.h"
#include "tests/chart/core/ChartPainterFixture.h"

namespace {

using Position = CKxMinuteFigure::PointPosition;

// The figure painter over the fixture's chart rectangle (40, 20) -
// (240, 220) with the identity window: world units are pixels from the
// left edge and up from the bottom.
class AreaStatChartTest : public charttest::ChartPainterTest {
protected:
    void SetUp() override {
        ChartPainterTest::SetUp();
        painter_.AddFlags(CChartPainter::kTopMargin | CChartPainter::kBottomMargin);
        painter_.SetMargins(40, 20, 40, 20);
        // The margins leave 280 - 40 - 40 = 200 by 240 - 20 - 20 = 200 pixels, so a range of 0 to
        // 200 makes one unit one pixel.
        painter_.SetXYRange(0, 0, 200, 200);
        painter_.SetDrawRect(CRect(0, 0, 280, 240));
        painter_.BeginPaint(&dc);
    }
    void TearDown() override {
        painter_.EndPaint();
        ChartPainterTest::TearDown();
    }
    static const ColorItem* Item(int id) { return CChartPainter::FindColorItem(id); }

    charttest::PaintedFigure owner_;
    // Takes the address of owner_, so it must stay declared after it: members are built in this
    // order and destroyed in reverse.
    CAreaStatChart painter_{&owner_};
};

TEST_F(AreaStatChartTest, WorldPointsMapToDevicePixelsInsideThePlotAndBack) {
    // The origin would land on row 220, the plot's bottom edge, which a CRect no longer counts as
    // inside, so it is held one row up.
    EXPECT_EQ(painter_.WorldToDevice(0, 0), CPoint(40, 219)) << "held inside the plot";
    EXPECT_EQ(painter_.WorldToDevice(50, 60), CPoint(90, 160));
    float x = 0;
    float y = 0;
    painter_.DeviceToWorld(painter_.WorldToDevice(50, 60), &x, &y);
    EXPECT_FLOAT_EQ(x, 50);
    EXPECT_FLOAT_EQ(y, 60);
    // A world rectangle is tested where it lies on the device.
    const DWORD inside = CChartPainter::kHitRect;
    // On the device the rectangle covers x 90 to 110 and y 140 to 160, so (95, 150) hits and (95,
    // 100) passes above it. kHitNever answers 2 even for the point inside, so the result is not a
    // plain yes or no.
    EXPECT_EQ(painter_.HitTestRect(inside, CPoint(95, 150), RECT{50, 60, 70, 80}, 0), 1);
    EXPECT_EQ(painter_.HitTestRect(inside, CPoint(95, 100), RECT{50, 60, 70, 80}, 0), 0);
    EXPECT_EQ(painter_.HitTestRect(CChartPainter::kHitNever, CPoint(95, 150), RECT{50, 60, 70, 80}, 0), 2);
}

// A figure's painter gets no window of its own: its drawers' offsets are
// pixels all the same.
TEST_F(AreaStatChartTest, WithoutAWorldWindowAUnitIsAPixel) {
    charttest::PaintedFigure owner;
    CAreaStatChart figurePainter(&owner);
    figurePainter.AddFlags(CChartPainter::kTopMargin | CChartPainter::kBottomMargin);
    figurePainter.SetMargins(40, 20, 40, 20);
    figurePainter.SetDrawRect(CRect(0, 0, 280, 140));
    // This plot runs from row 20 to 120, so 60 units up is 120 - 60 = 60. A y of 500 would be far
    // above the top and stops one row inside it.
    EXPECT_EQ(figurePainter.WorldToDevice(50, 60), CPoint(90, 60));
    EXPECT_EQ(figurePainter.WorldToDevice(50, 500), CPoint(90, 21)) << "held inside the plot";
    float x = 0;
    float y = 0;
    figurePainter.DeviceToWorld(CPoint(90, 60), &x, &y);
    EXPECT_FLOAT_EQ(x, 50);
    EXPECT_FLOAT_EQ(y, 60);
}

TEST_F(AreaStatChartTest, VolumeSticksRiseFromTheBaseColouredByTheRiseFallSeries) {
    const std::vector<Position> at{{60, 0}, {70, 0}, {80, 0}};
    const std::int32_t values[] = {0, 100, 200};
    const std::int32_t closes[] = {5, 3, 4};
    // Base and largest value are both 200, which leaves no range to scale by.
    EXPECT_EQ(painter_.DrawVolumeSticksByArray(at, closes, values, 3, 200, 200, Item(9), Item(10)), 200)
        << "an empty range answers the base";
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(painter_.DrawVolumeSticksByArray(at, closes, values, 3, 200, 0, Item(9), Item(10)), 3);
    const std::vector<plat::DrawRecord> lines = Lines();
    ASSERT_EQ(lines.size(), 2u) << "the base value draws no stick";
    // The full range spans 199 rows, not 200, so the half value 100 has its tip 99 rows up, at 220
    // - 99 = 121.
    EXPECT_EQ(CPoint(lines[0].points[1]), CPoint(70, 121));
    EXPECT_EQ(lines[0].pen.lopnColor, Item(10)->GetColor()) << "fell from 5 to 3";
    EXPECT_EQ(CPoint(lines[1].points[1]), CPoint(80, 21)) << "the top reaches height - 1, held inside";
    // A rise from 3 to 4 takes the first of the two colours. The first point, though it has no
    // stick, still supplies the close of 5 that the second is compared with.
    EXPECT_EQ(lines[1].pen.lopnColor, Item(9)->GetColor());
}

TEST_F(AreaStatChartTest, SignedSticksGrowFromTheMiddleRowAndNeedAFullHeight) {
    const std::vector<Position> at{{60, 0}, {70, 0}, {80, 0}};
    const std::int32_t values[] = {100, 0, -50};
    painter_.DrawSignedSticks(at, values, 3, 0, Item(9), Item(10));
    EXPECT_TRUE(Lines().empty());
    painter_.SetYCells(4);
    painter_.DrawSignedSticks(at, values, 3, 200, Item(9), Item(10));
    const std::vector<plat::DrawRecord> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The middle row is 220 - 100 = 120. The value 100 reaches the top edge at 20, -50 goes half
    // as far the other way to 120 + 50 = 170, and the zero draws nothing.
    EXPECT_TRUE(HasLine({60, 120}, {60, 20})) << "held at the plot's edge";
    EXPECT_TRUE(HasLine({80, 120}, {80, 170}));
}

TEST_F(AreaStatChartTest, AFlaggedLineBreaksAtInvalidValuesAndASelectedOneCarriesMarkers) {
    const std::vector<Position> at{{60, 0}, {70, 0}, {80, 0}, {90, 0}};
    const CAreaStatChart::FlaggedValue plain[] = {{5, 0}, {0x7FFFFFFF, 0}, {7, 0}, {9, 0}};
    painter_.DrawFlaggedLine(at, plain, 4, 10, 0, Item(30), FALSE);
    ASSERT_EQ(Lines().size(), 1u) << "only from 7 to 9";
    // Over a range of 0 to 10 one unit is 20 pixels: 7 lies at 220 - 140 = 80 and 9 at 220 - 180 =
    // 40. The 5 has no valid neighbour to join.
    EXPECT_TRUE(HasLine({80, 80}, {90, 40}));
    const std::size_t before = dc.Records().size();
    painter_.DrawFlaggedLine(at, plain, 4, 10, 0, Item(30), TRUE);
    EXPECT_GT(dc.Records().size() - before, 1u) << "a selection marker beside the segment";
}

TEST_F(AreaStatChartTest, AHitCandleSelectsTheCandlesWhichThenCarrySpacedMarkers) {
    painter_.SetValueRange(0, 200, 50, 0, 1, 0, 0);
    std::vector<KLineRecord> bars(4);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        bars[i] = KLineRecord{};
        bars[i].time = 20240102 + static_cast<std::int32_t>(i);
        bars[i].open = 50, bars[i].close = 100, bars[i].high = 150, bars[i].low = 20;
    }
    const std::vector<Position> at{{50, 0}, {55, 0}, {60, 0}, {80, 0}};
    // The value 75 is the middle of the body between open 50 and close 100.
    const int y = 220 - 75;
    EXPECT_EQ(painter_.HitTestCandles(CChartPainter::kHitRect, CPoint(81, y), at, bars.data(), 0, 4, 4), 3);
    EXPECT_EQ(painter_.GetSelectionId(), CAreaStatChart::kCandleSelection);
    // Column 70 is ten pixels from both 60 and 80 and hits neither candle. The miss leaves the
    // selection standing, which the drawing below relies on.
    EXPECT_EQ(painter_.HitTestCandles(CChartPainter::kHitRect, CPoint(70, y), at, bars.data(), 0, 4, 4), -1);

    std::size_t before = dc.Records().size();
    painter_.DrawCandleSelection(std::span(at).first(1), bars.data(), 0, 1);
    // What one marked candle takes in records, so that the check below does not depend on how a
    // marker is drawn.
    const std::size_t one = dc.Records().size() - before;
    ASSERT_GT(one, 0u);
    before = dc.Records().size();
    painter_.DrawCandleSelection(at, bars.data(), 0, 4);
    // The plot is 200 wide, so markers need 20 pixels between them: 55 and 60 are too near to 50,
    // while 80 is 30 away.
    EXPECT_EQ(dc.Records().size() - before, 2 * one) << "a tenth of the plot apart: at 50 and 80";
    painter_.SetSelectionId(0);
    before = dc.Records().size();
    painter_.DrawCandleSelection(at, bars.data(), 0, 4);
    EXPECT_EQ(dc.Records().size(), before);
}

}  // namespace
