#include <gtest/gtest.h>

#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/KLineBarRequest.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/SeriesLineRequest.h"
#include "chart/figure/CAreaStatChart.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaLineStyles.h"
#include "formula/FormulaMarkers.h"
#include "foundation/CPublicData.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/chart/kline/KLineDataFixture.h"

namespace klinetest {
namespace {

class KLineLinesTest : public KLineDataFixture {
protected:
    // Five bars shown, the axis from 0 to 50 (prices of 10 to 14 in
    // thousandths spread over it).
    KLineFigure& ShowBars() {
        KLineFigure& figure = MakeBareFigure();
        MakeBars(5);
        figure.SetBars(block.working);
        figure.GetPainter()->SetValueRange(0.0, 50000.0, -1.0, -1.0, -1, -1, -1);
        return figure;
    }
    // The shadows of candles: the first of each candle's three vertical
    // lines (shadow, then the body's right and left edges).
    static std::vector<plat::DrawRecord> Shadows(const plat::RecordingDC& dc) {
        std::vector<plat::DrawRecord> vertical;
        for (const plat::DrawRecord& line : dc.RecordsOf(plat::DrawOp::Line)) {
            if (line.points[0].x == line.points[1].x) vertical.push_back(line);
        }
        std::vector<plat::DrawRecord> shadows;
        for (std::size_t i = 0; i < vertical.size(); i += 3) shadows.push_back(vertical[i]);
        return shadows;
    }

    plat::RecordingDC dc{480, 260};
};

TEST_F(KLineLinesTest, BarsAreDrawnAsCandlesInTheCandleColoursAndHitOnTheirBodies) {
    KLineFigure& figure = ShowBars();
    block.working[1].open = block.working[1].close + 500;  // the only falling bar
    const KLineStyleRecord style{0, CChartPainter::kCandleStyle, 0.0};
    figure.DrawBars(&dc, style);
    const std::vector<plat::DrawRecord> shadows = Shadows(dc);
    ASSERT_EQ(shadows.size(), 5u) << "one shadow per bar";
    const COLORREF up = GetPublicData()->GetColorItem(41)->GetColor();
    const COLORREF down = GetPublicData()->GetColorItem(42)->GetColor();
    EXPECT_EQ(shadows[0].pen.lopnColor, up);
    EXPECT_EQ(shadows[1].pen.lopnColor, down);
    EXPECT_LT(shadows[0].points[0].x, shadows[1].points[0].x);

    // A bar is hit on its body, not on its shadow; the answer is its index.
    const POINT high = shadows[2].points[0];
    std::vector<plat::DrawRecord> edges;
    for (const plat::DrawRecord& line : dc.RecordsOf(plat::DrawOp::Line)) {
        if (line.points[0].x == line.points[1].x && line.points[0].x != high.x) edges.push_back(line);
    }
    const plat::DrawRecord& right = edges[2 * 2];
    const int middle = (right.points[0].y + right.points[1].y) / 2;
    ASSERT_GT(middle, high.y + 1);
    EXPECT_EQ(figure.HitTestBars(0, high.x, middle, 0), 2);
    EXPECT_EQ(figure.HitTestBars(0, high.x, high.y + 1, 0), -1) << "the shadow above the body";
    EXPECT_EQ(figure.HitTestBars(0, high.x, middle, 3), -1) << "bar 2 is before the start";
    EXPECT_EQ(figure.HitTestBars(0, high.x, middle, -1), -1);
}

TEST_F(KLineLinesTest, APlainLineIsACurveThroughItsValidValuesAndHitNearIt) {
    KLineFigure& figure = ShowBars();
    FormulaLineResult line;
    line.values.Allocate(5);
    const double values[] = {10000, 20000, kFormulaInvalid, 30000, 40000};
    for (int i = 0; i < 5; ++i) line.values[i] = values[i];
    line.styleFlags = kLineStyleDrawn;
    SeriesLineRequest request;
    request.dc = &dc;
    request.line = &line;
    request.style = line.styleFlags;
    request.count = 5;
    figure.DrawColumns(request);
    const std::vector<plat::DrawRecord> segments = dc.RecordsOf(plat::DrawOp::Line);
    ASSERT_EQ(segments.size(), 2u) << "the invalid value breaks the curve twice";
    EXPECT_GT(segments[0].points[0].y, segments[0].points[1].y) << "rising values go up";

    const POINT a = segments[1].points[0];
    const POINT b = segments[1].points[1];
    request.x = (a.x + b.x) / 2;
    request.y = (a.y + b.y) / 2;
    EXPECT_EQ(figure.HitTestColumns(request), 1);
    request.y += 30;
    EXPECT_EQ(figure.HitTestColumns(request), 0);
    request.firstBar = -1;
    EXPECT_EQ(figure.HitTestColumns(request), -1);
    // Scrolled on, the bars before the first shown one have no positions.
    figure.SetFirstBar(2);
    request.firstBar = 0;
    EXPECT_EQ(figure.HitTestColumns(request), 0);
    EXPECT_EQ(figure.HitTestBars(0, a.x, a.y, 0), -1);
    figure.SetFirstBar(0);

    // Sticks stand on one row, one for each valid value.
    plat::RecordingDC sticks(480, 260);
    request.dc = &sticks;
    request.firstBar = 0;
    request.style = kLineStyleStick;
    figure.DrawColumns(request);
    const std::vector<plat::DrawRecord> drawn = sticks.RecordsOf(plat::DrawOp::Line);
    ASSERT_EQ(drawn.size(), 4u);
    for (const plat::DrawRecord& stick : drawn) {
        EXPECT_EQ(stick.points[0].x, stick.points[1].x);
        EXPECT_EQ(stick.points[0].y, drawn[0].points[0].y);
        EXPECT_LT(stick.points[1].y, stick.points[0].y);
    }

    // A dotted line joins the points of the curve with dotted segments and
    // is hit near them, not below them as a stick is.
    plat::RecordingDC dots(480, 260);
    request.dc = &dots;
    request.style = kLineStyleDotLine;
    figure.DrawColumns(request);
    std::vector<plat::DrawRecord> joins;
    for (const plat::DrawRecord& line : dots.RecordsOf(plat::DrawOp::Line)) {
        if (line.pen.lopnStyle == PS_DOT) joins.push_back(line);
    }
    ASSERT_EQ(joins.size(), 2u);
    EXPECT_EQ(CPoint(joins[1].points[0]), CPoint(a));
    EXPECT_EQ(CPoint(joins[1].points[1]), CPoint(b));
    request.x = (a.x + b.x) / 2;
    request.y = (a.y + b.y) / 2;
    EXPECT_EQ(figure.HitTestColumns(request), 1);
    request.y += 30;
    EXPECT_EQ(figure.HitTestColumns(request), 0);
    // Marks are not hit, even on a point.
    request.style = kLineStyleCircleDot;
    request.x = a.x;
    request.y = a.y;
    EXPECT_EQ(figure.HitTestColumns(request), -1);
}

}  // namespace
}  // namespace klinetest
