/*
 * Checks the layout arithmetic of a chart figure: pitch and body width, bar and point positions,
 * rows, columns, hit tests, scrolling and time searches. A subclass opens the protected state; its
 * bar count setter also runs the position pass, so a cursor or row parity must be set before it to
 * count. Tests size the figure so the plot has round numbers, set the bars, then compare positions
 * with hand-worked values. Bar figures advance by a pitch taken from the zoom level, while time
 * figures divide the plot width among their points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/KLineDataBlock.h"
#include "formula/CExpression.h"
#include "foundation/CPublicData.h"
#include "platform/gdi/DrawRecord.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/chart/kline/SeriesFixture.h"

namespace klinetest {
namespace {

// A figure whose bar count, value range and row parity the test sets, as
// the data operations and the intraday figures do.
class TestFigure : public CDrawTechKLine {
public:
    using CDrawTechKLine::CDrawTechKLine;

    // Storing the count alone would leave the old positions, so the position pass follows at once.
    // It also picks the first shown bar, which is why the cursor test calls this again with an
    // unchanged count of 500.
    void SetBars(int count) {
        m_nValueCount = count;
        RecalAxisScalePos();
    }
    // Unlike the bar count, the range needs no new position pass here: the mapping of values to
    // pixels reads it on the next call.
    void SetRange(double min, double max) { m_minValue.value = min, m_maxValue.value = max; }
    void SetRowParity(int parity) { m_nRowParity = parity; }
    void SetCursor(int bar) { m_nCursorBar = bar; }
    CRect Area() const { return m_rcDrawArea; }
    const std::vector<PointPosition>& Points() const { return m_arrPoints; }
    const std::vector<std::int32_t>& RowLines() const { return m_arrRowLines; }
    const std::vector<float>& ColumnLines() const { return m_arrValues; }
    int ColumnCount() const { return m_nColumnCount; }
    int RowHeight() const { return m_nRowHeight; }
};

class KLineFigureTest : public ::testing::Test {
protected:
    // The function-local static runs the initialisation once per process, however often the suite
    // is set up; its result is kept only to hold the static.
    static void SetUpTestSuite() { [[maybe_unused]] static const int loaded = GetPublicData()->InitDefaultItems(); }

    // Places the figure so that its plot (the drawing area less the
    // painter's margins) spans the width and height given, from x = 10.
    static CRect PlacePlot(TestFigure& figure, int width, int height) {
        // The margins are read first because the rectangle is grown by them. A width of 402 gives
        // a plot from x = 10 to x = 412 whatever margins the painter asks for, so tests can work
        // from the plot alone.
        const CRect margins = figure.GetChartPainter()->GetMargins();
        const CRect rect(10 - margins.left, 0, 10 + width + margins.right, height + margins.top + margins.bottom);
        figure.SetRect(rect, nullptr);
        return CRect(10, margins.top, 10 + width, margins.top + height);
    }

    // The last argument is the starting zoom level: a figure made with 3 has a pitch of 3 until
    // another level or a template is applied.
    static TestFigure BarFigure(int level) { return TestFigure(CRect(), CRect(), 0, level); }
};

TEST_F(KLineFigureTest, TheConstructorsPickTheAxisKind) {
    EXPECT_TRUE(TestFigure(CRect(), CRect(), CDrawTechKLine::kTimeAxis, 2).IsTimeFigure());
    const TestFigure bars(CRect(), CRect(), 0, 2);
    EXPECT_TRUE(bars.IsBarFigure());
    EXPECT_EQ(bars.GetUnit(), 1000);
    EXPECT_EQ(bars.GetDecimals(), 2);
    EXPECT_EQ(bars.GetFirstBar(), 0);
    EXPECT_EQ(CDrawTechKLine().GetKind(), CDrawTechKLine::kDefaultFigure);
    EXPECT_TRUE(TestFigure(CRect(), CRect(), "MACD", 2, nullptr, nullptr).IsBarFigure());
}

// A name gives the figure a series that points back to it as owner, and moves the drawing area
// down 14 pixels for the title. Without a name, or with an empty name and no expression, there is
// no series. Only the K-line itself is expected to have the fixed bar row height.
TEST_F(KLineFigureTest, ANamedBarFigureOwnsItsSeriesBelowItsTitle) {
    const CRect rect(0, 0, 400, 300);
    TestFigure indicator(rect, CRect(), "MACD", 4, nullptr, nullptr);
    ASSERT_NE(indicator.GetSeries(), nullptr);
    EXPECT_EQ(indicator.GetSeries()->GetOwner(), &indicator);
    EXPECT_FALSE(indicator.GetSeries()->IsKLine());
    EXPECT_EQ(indicator.Area().top, rect.top + 14);
    EXPECT_NE(indicator.RowHeight(), CDrawTechKLine::kBarRowHeight) << "an indicator takes the painter's rows";

    TestFigure main(rect, CRect(), "KLINE", 4, nullptr, nullptr);
    ASSERT_NE(main.GetSeries(), nullptr);
    EXPECT_TRUE(main.GetSeries()->IsKLine());
    EXPECT_EQ(main.RowHeight(), CDrawTechKLine::kBarRowHeight);

    EXPECT_EQ(TestFigure(rect, CRect(), 0, 4).GetSeries(), nullptr);
    EXPECT_EQ(TestFigure(rect, CRect(), "", 4, nullptr, nullptr).GetSeries(), nullptr);
    EXPECT_EQ(TestFigure(rect, CRect(), CDrawTechKLine::kTimeAxis, 4).Area().top, rect.top);
}

// The pitch is the distance between neighbouring bars, the body is the computed width, and the
// drawn width is the whole number of pixels painted.
struct LevelCase {
    int level;
    float pitch;
    float body;
    int drawn;
};

TEST_F(KLineFigureTest, TheZoomLevelGivesPitchAndBodyWidth) {
    // Up to level 10 the listed pitch equals the level; from 16 on it stays at 80. The body is one
    // less than the pitch for levels 1 to 3 and three quarters of it from 4 on, so 10 gives 7.5.
    // The drawn width is the largest odd number within the body, 6 giving 5 and 60 giving 59,
    // which leaves a centre pixel for the wick.
    const LevelCase cases[] = {
        {1, 1, 0, 0}, {2, 2, 1, 1}, {3, 3, 2, 1}, {4, 4, 3, 3}, {8, 8, 6, 5}, {10, 10, 7.5f, 7},
        {16, 80, 60, 59}, {17, 80, 60, 59}, {40, 80, 60, 59},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.level);
        TestFigure figure = BarFigure(2);
        figure.SetBarWidth(c.level, nullptr, nullptr, -1);
        EXPECT_EQ(figure.GetBarPitch(), c.pitch);
        EXPECT_EQ(figure.GetBodyWidth(), c.body);
        EXPECT_EQ(figure.GetDrawnBodyWidth(), c.drawn);
    }

    // Level -1 means that no level is given. The pitch and body are then copied from the template
    // figure, here level 12 with 40 and 30; without a template the call answers 0 and the old
    // pitch of 3 stays.
    TestFigure model = BarFigure(12);
    TestFigure figure = BarFigure(3);
    EXPECT_EQ(figure.SetBarWidth(-1, nullptr, nullptr, -1), 0) << "no level, no template";
    EXPECT_EQ(figure.GetBarPitch(), 3.0f);
    figure.SetBarWidth(-1, nullptr, &model, -1);
    EXPECT_EQ(figure.GetBarPitch(), 40.0f);
    EXPECT_EQ(figure.GetBodyWidth(), 30.0f);
}

// Level 0 derives the pitch from the block: (1002 - 2) / 500 bars = 2. The shown count is then
// 1000 / 2 * 0.96 = 480, so a small part of the plot stays free on the right.
TEST_F(KLineFigureTest, LevelZeroFitsEveryBarOfTheBlock) {
    KLineDataBlock block;
    block.working.resize(500);
    TestFigure figure = BarFigure(4);
    const CRect plot = PlacePlot(figure, 1002, 300);
    figure.SetDataBlock(&block);
    // The answer is measured against the figure's own bar count, which is still 0 because handing
    // over the block does not set it.
    const int answer = figure.SetBarWidth(0, nullptr, nullptr, -1);
    EXPECT_EQ(figure.GetBarPitch(), 2.0f);
    EXPECT_EQ(figure.GetBodyWidth(), 1.0f);
    EXPECT_EQ(figure.GetShownCount(), 480);
    EXPECT_EQ(answer, 480) << "shown count less the bar count (0)";
    // There is one entry more than there are shown bars. The extra last one carries the plot's
    // right edge in its value and is no bar position.
    ASSERT_EQ(figure.Points().size(), 481u);
    EXPECT_EQ(figure.Points()[0].x, plot.left + 2.0f);
    EXPECT_EQ(figure.Points()[479].x, plot.left + 2.0f + 479 * 2);
    EXPECT_EQ(figure.Points()[480].value, plot.right);

    // With no bars to divide by, the earlier pitch must survive.
    block.working.clear();
    figure.SetBarWidth(0, nullptr, nullptr, -1);
    EXPECT_EQ(figure.GetBarPitch(), 2.0f) << "an empty block";
}

TEST_F(KLineFigureTest, BarsLieAtThePitchFromTheFirstBodyCentre) {
    TestFigure figure = BarFigure(4);
    const CRect plot = PlacePlot(figure, 402, 200);
    EXPECT_EQ(figure.GetShownCount(), 96);  // 400 / 4 * 0.96
    figure.SetBars(50);
    // The first centre is half the drawn body in whole pixels plus 2, and each further bar adds
    // the pitch of 4, so bar 10 lies at 3 + 40 = 43.
    EXPECT_EQ(figure.GetBarX(0), plot.left + 3.0f);  // 3 / 2 + 2
    EXPECT_EQ(figure.GetBarX(10), plot.left + 43.0f);
    // Positions are limited by the 96 places shown and not by the 50 bars set, so 96 is the first
    // index on the right without one. The end index, in contrast, stops at the data.
    EXPECT_EQ(figure.GetBarX(96), -1.0f);
    EXPECT_EQ(figure.GetBarX(-1), -1.0f);
    EXPECT_EQ(figure.GetEndIndex(), 50);

    // Rows follow the painter's row height from the bottom up.
    const int rows = 200 / figure.RowHeight();
    // The row count is the whole number of rows that fit, and the full height is then divided
    // evenly among them. The remainder is thus spread over the rows and the last line meets the
    // top of the plot exactly.
    EXPECT_EQ(figure.GetRowCount(), rows);
    ASSERT_EQ(figure.RowLines().size(), static_cast<std::size_t>(rows) + 1);
    EXPECT_EQ(figure.RowLines().front(), plot.bottom);
    EXPECT_EQ(figure.RowLines()[1], static_cast<int>(plot.bottom - 200.0 / rows + 0.5));
    EXPECT_EQ(figure.RowLines().back(), plot.top);
}

// A positive level fits whatever the number of bars. Zero and negative levels ask that the bars
// fill the shown count, so 50 of 96 fails and 96 of 96 passes.
TEST_F(KLineFigureTest, FitsLevelAsksForEveryBarAtTheFirstLevelOnly) {
    TestFigure figure = BarFigure(4);
    PlacePlot(figure, 402, 200);
    figure.SetBars(50);
    EXPECT_TRUE(figure.FitsLevel(5));
    EXPECT_FALSE(figure.FitsLevel(0)) << "50 bars, 96 shown";
    EXPECT_FALSE(figure.FitsLevel(-3));
    figure.SetBars(96);
    EXPECT_TRUE(figure.FitsLevel(0));
}

// The 241 points have 240 gaps, so a plot of 482 less 2 gives a pitch of 480 / 240 = 2. Point 0
// lies 1.5 from the left edge and point 240 at 1.5 + 480 = 481.5.
TEST_F(KLineFigureTest, ATimeFigureSpreadsItsPointsOverThePlot) {
    TestFigure figure(CRect(), CRect(), CDrawTechKLine::kTimeAxis, 2);
    const CRect plot = PlacePlot(figure, 482, 200);
    EXPECT_EQ(figure.GetShownCount(), 0) << "no points yet";
    figure.SetBars(241);
    EXPECT_EQ(figure.GetShownCount(), 241);
    EXPECT_EQ(figure.GetBarPitch(), 2.0f);
    EXPECT_EQ(figure.GetPointX(0), plot.left + 1.5f);
    EXPECT_EQ(figure.GetPointX(240), plot.left + 481.5f);
    EXPECT_EQ(figure.GetPointX(241), -1.0f);
    EXPECT_EQ(figure.GetPointX(-1), -1.0f);
    EXPECT_EQ(figure.GetCursorBar(), 0);
    // 30 minutes per column without a stock: 241 / 30 = 8, remainder 1.
    EXPECT_EQ(figure.ColumnCount(), 8);
    // Eight columns need nine lines. The outer two sit on the plot's edges, not on points, and the
    // inner ones on every thirtieth point; the remainder of one point adds no column.
    ASSERT_EQ(figure.ColumnLines().size(), 9u);
    EXPECT_EQ(figure.ColumnLines().front(), plot.left);
    EXPECT_EQ(figure.ColumnLines()[1], figure.GetPointX(30));
    EXPECT_EQ(figure.ColumnLines().back(), plot.right);

    figure.SetBars(1);
    EXPECT_EQ(figure.GetBarPitch(), 480.0f) << "a single point divides by 1";
}

// The region that labels a time figure's columns: the point index.
class PointLabels : public CKxBase {
public:
    // Printing the number as received makes a drawn text traceable to its point: "30" can only
    // come from the column line at point 30.
    CString FormatTimeLabel(int minute, int) override {
        CString text;
        text.Format("%d", minute);
        return text;
    }
};

// A replay draws the time axis as the chart does: the columns keep the
// first point and the minutes per column their labels count from.
TEST_F(KLineFigureTest, AReplayedTimeFigureLabelsItsColumnsAsTheChartDoes) {
    TestFigure figure(CRect(), CRect(), CDrawTechKLine::kTimeAxis, 2);
    PointLabels region;
    figure.SetParent(&region);
    PlacePlot(figure, 482, 200);
    figure.SetBars(241);
    CChartPainter* painter = figure.GetChartPainter();
    painter->AddFlags(CChartPainter::kTimeAxis | CChartPainter::kBottomTexts);
    painter->SetSecondRange(-1.0, -1.0, -1.0, 0.0, 30, -1, -1);
    // Each run draws on a new recording device, so the texts of one run cannot mix with those of
    // the other.
    const auto labels = [&figure](bool replay) {
        plat::RecordingDC dc(600, 300);
        if (replay) {
            figure.DrawReplay(&dc, figure.GetRect());
        } else {
            figure.Draw(&dc, figure.GetRect());
        }
        std::vector<std::string> texts;
        for (const plat::DrawRecord& text : dc.RecordsOf(plat::DrawOp::Text)) texts.push_back(text.text);
        return texts;
    };
    const std::vector<std::string> chart = labels(false);
    // Two empty lists would also compare equal, so the test first makes sure that the normal
    // drawing produced a column label.
    ASSERT_NE(std::find(chart.begin(), chart.end(), "30"), chart.end());
    EXPECT_EQ(labels(true), chart);
}

TEST_F(KLineFigureTest, AnIntradayPriceFigureKeepsAnEvenRowCount) {
    TestFigure figure(CRect(), CRect(), CDrawTechKLine::kTimeAxis, 2);
    figure.SetRowParity(2);
    PlacePlot(figure, 482, 200);
    // Nine whole rows and one spare pixel fit this height. Parity 2 rounds the nine down to eight,
    // while parity 1 leaves them as they are.
    const int height = figure.RowHeight() * 9 + 1;
    PlacePlot(figure, 482, height);
    figure.SetBars(241);
    EXPECT_EQ(figure.GetRowCount(), 8);
    figure.SetRowParity(1);
    figure.SetBars(241);
    EXPECT_EQ(figure.GetRowCount(), 9);
}

// With FALSE the position is carried on at the pitch past both ends, so indexes below 0 or beyond
// the data come back. With TRUE only an existing bar is answered, and anything else gives -1.
TEST_F(KLineFigureTest, HitTestsFindTheBarUnderThePoint) {
    TestFigure figure = BarFigure(4);
    const CRect plot = PlacePlot(figure, 402, 200);
    figure.SetBars(20);
    const int x0 = plot.left + 3;
    const int y = plot.top + 10;
    EXPECT_EQ(figure.HitTestBar(x0, y, FALSE), 0);
    // Nine pixels are 2.25 pitches of 4, which lands on bar 2; three pixels to the left are -0.75
    // and give -1.
    EXPECT_EQ(figure.HitTestBar(x0 + 9, y, FALSE), 2);
    EXPECT_EQ(figure.HitTestBar(x0 - 3, y, FALSE), -1) << "left of the first bar: one before it";
    EXPECT_EQ(figure.HitTestBar(x0 - 7, y, FALSE), -2);
    EXPECT_EQ(figure.HitTestBar(x0 + 4 * 50, y, FALSE), 50) << "beyond the data";

    EXPECT_EQ(figure.HitTestBar(x0 + 9, y, TRUE), 2);
    EXPECT_EQ(figure.HitTestBar(x0 - 3, y, TRUE), -1);
    EXPECT_EQ(figure.HitTestBar(x0 + 4 * 19 + 2, y, TRUE), 19);
    EXPECT_EQ(figure.HitTestBar(x0 + 4 * 20, y, TRUE), -1) << "a position beyond the bars";

    TestFigure trend(CRect(), CRect(), CDrawTechKLine::kTimeAxis, 2);
    // Time figures keep the value axes their region gives them: none here.
    trend.GetPainter()->RemoveFlags(CChartPainter::kLeftAxis | CChartPainter::kRightAxis);
    // The axis flags are removed before this pass and before the margins are read for placing, so
    // both work with the same painter settings.
    trend.SetBars(0);
    const CRect area = PlacePlot(trend, 482, 200);
    trend.SetBars(241);
    // Points lie at 1.5, 3.5, 5.5 and so on from the left edge, and a slot runs from its point to
    // the next. Offset 4 is in slot 1; offset 481 is still before the last point at 481.5, hence
    // 239. Offset 1 lies before the first point but counts as 0.
    EXPECT_EQ(trend.HitTestBar(area.left + 1, y, TRUE), 0);
    EXPECT_EQ(trend.HitTestBar(area.left + 4, y, TRUE), 1);
    EXPECT_EQ(trend.HitTestBar(area.right - 1, y, TRUE), 239) << "a slot ends at the next point";
    EXPECT_EQ(trend.HitTestBar(area.right + 1, y, TRUE), -1) << "outside the drawing area";
    EXPECT_EQ(trend.HitTestBar(area.left, area.bottom + 5, TRUE), -1);

    EXPECT_EQ(TestFigure(CRect(), CRect(), 0, 4).HitTestBar(5, 5, FALSE), -1) << "no positions";
}

TEST_F(KLineFigureTest, DataToPointMapsBarAndValueIntoTheDrawingArea) {
    TestFigure figure = BarFigure(4);
    const CRect plot = PlacePlot(figure, 402, 200);
    figure.SetBars(20);
    const CRect area = figure.Area();
    // Equal limits would leave nothing to divide by, so the mapping answers (-1, -1) as its sign
    // for no range.
    figure.SetRange(7, 7);
    EXPECT_EQ(figure.DataToPoint(3, 10), CPoint(-1, -1)) << "no range";
    figure.SetRange(0, 100);
    // Bar 3 lies at 3 + 3 * 4 = 15 from the plot's left edge, and 50 of 0 to 100 is half the
    // height. The bar number is cut to a whole one, so 3.9 gives the same x.
    EXPECT_EQ(figure.DataToPoint(3, 50), CPoint(plot.left + 3 + 12, area.bottom - area.Height() / 2));
    EXPECT_EQ(figure.DataToPoint(3.9, 100), CPoint(plot.left + 15, area.top));
    EXPECT_EQ(figure.DataToPoint(-2, 0), CPoint(plot.left + 3 - 8, area.bottom)) << "bars before continue left";
    figure.SetRange(0, 0.5);
    EXPECT_EQ(figure.DataToPoint(0, 0.4).y, area.bottom) << "a range below one unit is flat";
}

TEST_F(KLineFigureTest, ATimeFigureBarRectSpansItsPoints) {
    TestFigure trend(CRect(), CRect(), CDrawTechKLine::kTimeAxis, 2);
    // Time figures keep the value axes their region gives them: none here.
    trend.GetPainter()->RemoveFlags(CChartPainter::kLeftAxis | CChartPainter::kRightAxis);
    trend.SetBars(0);
    const CRect plot = PlacePlot(trend, 482, 200);
    trend.SetBars(241);
    CRect rect;
    // The end index is exclusive: 10 to 21 covers points 10 to 20, with one pixel added on either
    // side. Point 10 lies at x = 31.5 and point 20 at 51.5, so the edges are cut to 30 and 52.
    trend.GetBarRect(10, 21, &rect);
    EXPECT_EQ(rect, CRect(static_cast<int>(trend.GetPointX(10) - 1), trend.Area().top,
                          static_cast<int>(trend.GetPointX(20) + 1), trend.Area().bottom));
    trend.GetBarRect(300, 0, &rect);
    EXPECT_EQ(rect.left, plot.left) << "ordered and clamped to the drawing area";
    EXPECT_EQ(rect.right, plot.right);
}

// The steps build on each other, since the first shown bar is kept from one position pass to the
// next; 96 bars are shown throughout.
TEST_F(KLineFigureTest, TheCursorBarStaysShownOnTheView) {
    charttest::RecordingView view;
    TestFigure figure = BarFigure(4);
    figure.SetView(&view);
    PlacePlot(figure, 402, 200);
    figure.SetCursor(-1);
    figure.SetBars(500);
    EXPECT_EQ(figure.GetFirstBar(), 0) << "the first bars stay while they fill the plot";
    figure.SetCursor(300);
    figure.SetBars(500);
    // Bar 300 becomes the last one shown: the window runs from 205 to 300.
    EXPECT_EQ(figure.GetFirstBar(), 300 - 96 + 1);
    figure.SetCursor(-1);
    // Starting at 205, only 15 of the 220 bars would remain, so the window moves back to 124 and
    // is full again.
    figure.SetBars(220);
    EXPECT_EQ(figure.GetFirstBar(), 220 - 96) << "fewer bars left than shown";
    EXPECT_EQ(figure.GetEndIndex(), 220);

    // Scrolling is limited to the existing bars, not to a full window, so 1000 stops at the last
    // bar, 219. A null view is accepted and the position still changes.
    figure.ScrollTo(&view, 1000);
    EXPECT_EQ(figure.GetFirstBar(), 219);
    figure.ScrollTo(nullptr, -5);
    EXPECT_EQ(figure.GetFirstBar(), 0);
    EXPECT_FALSE(view.UpdatesOf(&figure).empty());
}

// Packs years since 1990, month and day, and time into one decimal number: 2024, 102, 931 gives
// 3401020931. Unsigned arithmetic is needed from 2012 on, and years after 2032 no longer fit.
// Months and times are written without a leading zero, which would make the literal octal.
std::uint32_t FigureMinuteKey(int year, int mmdd, int hhmm) {
    return (year - 1990u) * 100000000u + static_cast<std::uint32_t>(mmdd) * 10000u + static_cast<std::uint32_t>(hhmm);
}

TEST_F(KLineFigureTest, FindBarByTimeSearchesTheBlockByUnsignedKeys) {
    KLineDataBlock block;
    // Minute keys of 2024 lie above 2^31.
    const std::uint32_t keys[] = {FigureMinuteKey(2011, 1231, 1500), FigureMinuteKey(2024, 102, 931), FigureMinuteKey(2024, 102, 935),
                                  FigureMinuteKey(2024, 103, 1000)};
    for (std::uint32_t key : keys) {
        KLineRecord bar{};
        // The record stores the key as a signed number, so the 2024 keys turn negative. Compared
        // as signed they would sort before 2011 and break the search.
        bar.time = static_cast<std::int32_t>(key);
        block.working.push_back(bar);
    }
    TestFigure figure = BarFigure(4);
    int nearest = 99;
    EXPECT_EQ(figure.FindBarByTime(keys[0], &nearest), -2) << "no block";
    figure.SetDataBlock(&block);

    struct Case {
        std::uint32_t key;
        int found;
        int nearest;
    };
    // A missing key reports the last bar before it: 9:33 lies between bars 1 and 2 and gives 1,
    // and a key before the first bar gives -1. The nearest bar is compared only for missing keys,
    // so the -1 in the found rows is not checked.
    const Case cases[] = {
        {keys[0], 0, -1}, {keys[1], 1, -1}, {keys[3], 3, -1},
        {keys[1] + 2, -1, 1}, {keys[0] - 1, -1, -1}, {keys[3] + 1, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        nearest = 99;
        EXPECT_EQ(figure.FindBarByTime(c.key, &nearest), c.found);
        if (c.found < 0) {
            EXPECT_EQ(nearest, c.nearest);
        }
    }

    // Both ends count, so bars 1, 2 and 3 make three.
    EXPECT_EQ(figure.CountBarsBetween(keys[1], keys[3]), 3);
    EXPECT_EQ(figure.CountBarsBetween(keys[1] + 2, keys[3] + 7), 3) << "from the nearest earlier bars";
    EXPECT_EQ(figure.CountBarsBetween(keys[0] - 1, keys[2]), 0) << "nothing before the first key";
    block.working.clear();
    EXPECT_EQ(figure.CountBarsBetween(keys[0], keys[3]), 0);
}

// Figures of a region whose series are bound to formulas of the table.
class KLineFigureFormulaTest : public SeriesTest {};

// The extra bars are those a long average needs before its first shown value. They come from the
// whole region, so a figure without a series also asks for them. The 60.7 is cut to 60 and beats
// the 30 of the other formula, while 400 is passed over.
TEST_F(KLineFigureFormulaTest, BarsNeededAddsTheLongestParameterBelow360OfTheRegionsFormulas) {
    AddFormula("SHORTMA", CExpression::kTechnical, "A:MA(C,N);", {{"N", 30}});
    AddFormula("LONGMA", CExpression::kTechnical, "A:MA(C,M);B:MA(C,K);", {{"M", 60.7}, {"K", 400}});
    const CRect rect(0, 0, 400, 200);
    CKxDrawObj region(rect);
    CDrawTechKLine shortMa(rect, CRect(), "SHORTMA", 4, nullptr, nullptr);
    CDrawTechKLine longMa(rect, CRect(), "LONGMA", 4, nullptr, nullptr);
    CDrawTechKLine plain(rect, CRect(), 0, 4);
    const int shown = shortMa.GetShownCount();
    ASSERT_GT(shown, 0);
    EXPECT_EQ(shortMa.BarsNeeded(), shown + 0) << "outside a region";

    for (CDrawTechKLine* figure : {&shortMa, &plain}) {
        figure->SetParent(&region);
        region.m_arrChildren.push_back(figure);
    }
    EXPECT_EQ(shortMa.BarsNeeded(), shown + 30);
    longMa.SetParent(&region);
    region.m_arrChildren.push_back(&longMa);
    EXPECT_EQ(plain.BarsNeeded(), plain.GetShownCount() + 60) << "400 is too long to ask for";
}

}  // namespace
}  // namespace klinetest
