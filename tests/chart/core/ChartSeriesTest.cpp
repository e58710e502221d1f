#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "chart/core/CChartPainter.h"
#include "chart/core/IndicatorSeriesRequest.h"
#include "foundation/ColorItem.h"
#include "formula/FormulaLineStyles.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "tests/chart/core/ChartPainterFixture.h"

namespace charttest {
namespace {

constexpr COLORREF kSeriesColour = RGB(200, 0, 0);
constexpr COLORREF kRisingColour = RGB(0, 150, 0);
constexpr COLORREF kFallingColour = RGB(0, 0, 180);

// Five points 40 pixels apart, the middle one without a value, the
// second one's stick falling; the zero row at 200.
constexpr int kSeriesZeroY = 200;
const std::array<IndicatorPoint, 5> kSeriesPoints{{
    {CPoint(60, 150), true, true},
    {CPoint(100, 120), true, false},
    {CPoint(140, 100), false, true},
    {CPoint(180, 80), true, true},
    {CPoint(220, 90), true, true},
}};

class ChartSeriesTest : public ChartPainterTest {
protected:
    // The line drawn in its style and width on the chart rectangle
    // (40, 20) - (240, 220).
    void Draw(std::uint32_t flags, int width) {
        PaintedFigure& figure = MakeFigure();
        const ColorItem item(kSeriesColour, PS_SOLID, width);
        CPen upPen(PS_SOLID, 1, kRisingColour);
        CPen downPen(PS_SOLID, 1, kFallingColour);
        CBrush upBrush(kRisingColour);
        CBrush downBrush(kFallingColour);
        IndicatorSeriesRequest series;
        series.flags = flags;
        series.points = kSeriesPoints;
        series.zeroY = kSeriesZeroY;
        series.stickWidth = 6;
        series.item = &item;
        series.upPen = &upPen, series.upBrush = &upBrush, series.downPen = &downPen, series.downBrush = &downBrush;
        figure.painter.BeginPaint(&dc);
        figure.painter.DrawIndicatorSeries(series);
        figure.painter.EndPaint();
    }
    int Count(COLORREF colour) const {
        int count = 0;
        for (int y = 0; y < 260; ++y) {
            for (int x = 0; x < 320; ++x) count += dc.GetPixel(x, y) == colour ? 1 : 0;
        }
        return count;
    }
};

// Each drawing style by the pixels it paints in the line's colour and in
// the rising and falling sticks' colours.
TEST_F(ChartSeriesTest, EachDrawingStylePaintsItsShapeAtThePointsWithValues) {
    const struct {
        const char* style;
        std::uint32_t flags;
        int width;
        int line;
        int up;
        int down;
    } cases[] = {
        // Two segments of 40 columns: the missing value breaks the curve.
        {"curve", 0, 1, 80, 0, 0},
        // Three rows wide, with round ends.
        {"curve, width 3", 0, 3, 298, 0, 0},
        {"drawn bit alone", kLineStyleDrawn, 1, 80, 0, 0},
        // Every other pixel of the joins, and the points.
        {"dotted", kLineDrawDotted, 1, 42, 0, 0},
        // A plus of 15 pixels at each of the four points, the last too.
        {"crosses", kLineDrawCrosses, 1, 60, 0, 0},
        // Rings of radius 2 and dots of 2 by 2.
        {"circles", kLineDrawCircles, 1, 32, 0, 0},
        {"dots", kLineDrawDots, 1, 16, 0, 0},
        // From the zero row up to each value: 50 + 80 + 120 + 110.
        {"sticks", kLineDrawStick, 1, 360, 0, 0},
        // Outlines of 6 by (rows to zero + 1): 2 * (6 + 51) + ...
        {"boxes", kLineDrawBoxes, 1, 776, 0, 0},
        {"colour sticks", kLineDrawColourStick, 1, 0, 280, 80},
        // Filled boxes 6 wide in the colours of their bars.
        {"volume sticks", kLineDrawVolumeStick, 1, 0, 1981, 567},
        // The curve and 200 columns at the zero row.
        {"curve and zero line", kLineDrawZeroLine, 1, 280, 0, 0},
        {"nothing", kLineDrawNothing | kLineDrawStick, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        dc.FillSolidRect(0, 0, 320, 260, RGB(255, 255, 255));
        Draw(c.flags, c.width);
        EXPECT_EQ(Count(kSeriesColour), c.line) << c.style;
        EXPECT_EQ(Count(kRisingColour), c.up) << c.style;
        EXPECT_EQ(Count(kFallingColour), c.down) << c.style;
    }
}

}  // namespace
}  // namespace charttest
