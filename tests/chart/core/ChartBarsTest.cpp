/*
 * Draws single price bars through a chart painter onto a recording device context and compares the
 * recorded lines, fills, images and texts with pixel positions worked out by hand. The fixture
 * hands out one standard bar request, which a test adjusts and passes to a draw call after
 * BeginPaint has named the target. Signal tests put small fake series into a figure group and
 * attach the group to the bar. Style, record and bar state belong to the fixture, so the requests
 * made in one test share them. The last two tests check hit testing, including the marks a hit
 * leaves on a series.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/core/BarStyleState.h"
#include "chart/core/CChartPainter.h"
#include "chart/core/CFigureGroup.h"
#include "chart/core/ChartSeries.h"
#include "chart/core/KLineBarRequest.h"
#include "disk/files/KLineRecord.h"
#include "formula/FormulaLineResult.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "tests/chart/core/ChartPainterFixture.h"
#include "tests/chart/core/RegionFixture.h"

namespace charttest {
namespace {

// The two colours differ so that a recorded colour tells which pen or brush the painter picked.
constexpr COLORREF kUp = RGB(255, 0, 0);
constexpr COLORREF kDown = RGB(0, 255, 0);

// A series of signal lines, one value per bar.
class SignalSeries : public ChartSeries {
public:
    explicit SignalSeries(DWORD signalFlags) : flags(signalFlags) {}
    DWORD GetSignalFlags() const override { return flags; }
    // Marks are added to the flags and none is cleared, so a test can read from the flags whether
    // a hit test marked the series.
    void AddSignalMarks(DWORD marks) override { flags |= marks; }
    int GetLineCount() const override { return static_cast<int>(lines.size()); }
    // An index below zero or past the last line gives null, for example index 2 when two lines
    // were added.
    FormulaLineResult* GetLine(int index) const override {
        return index >= 0 && index < GetLineCount() ? lines[static_cast<std::size_t>(index)].get() : nullptr;
    }
    BOOL IsKLine() const override { return kline; }

    // The values are indexed by bar: {0, 1} means no signal at bar 0 and one at bar 1. The
    // returned reference stays valid when more lines are added, because the vector holds pointers
    // and the lines themselves do not move.
    FormulaLineResult& AddLine(const char* name, std::initializer_list<double> values, COLORREF colour = 0) {
        lines.push_back(std::make_unique<FormulaLineResult>());
        FormulaLineResult& line = *lines.back();
        line.name = name;
        line.SetStyleBits(0x200000);
        line.lineStyle.colour = colour;
        line.values.Allocate(static_cast<int>(values.size()));
        int i = 0;
        for (double v : values) line.values[i++] = v;
        return line;
    }

    DWORD flags;
    BOOL kline = FALSE;
    std::vector<std::unique_ptr<FormulaLineResult>> lines;
};

// The pens, brushes, style, record and state are members because a bar request holds plain
// pointers to them. They live as long as the test, so a request can be copied and changed freely.
class ChartBarsTest : public ChartPainterTest {
protected:
    ChartBarsTest() : painter(MakeFigure().painter) {}

    // An up or down bar at x 100 from row 50 to 150 with its body from 80
    // to 120, 8 pixels wide.
    KLineBarRequest Bar(int up, int styleId = CChartPainter::kCandleStyle) {
        // The style is shared, so this also changes the style seen by requests made earlier in the
        // same test.
        style.styleId = styleId;
        KLineBarRequest bar;
        bar.style = &style;
        bar.bar = &record;
        bar.state = &state;
        bar.up = up;
        // Bar 1 reads the second value of a signal line, so a line with a single value has nothing
        // for this bar.
        bar.barIndex = 1;
        bar.x = 100, bar.highY = 50, bar.lowY = 150;
        bar.body = CRect(96, 80, 104, 120);
        bar.upPen = &upPen, bar.upBrush = &upBrush, bar.downPen = &downPen, bar.downBrush = &downBrush;
        return bar;
    }
    // Only the rows change; the body keeps columns 96 to 104, which is why the tower outlines
    // start at column 96.
    KLineBarRequest Body(int up, int top, int bottom) {
        KLineBarRequest bar = Bar(up);
        bar.body.top = top, bar.body.bottom = bottom;
        return bar;
    }

    // Lines as (x1, y1, x2, y2, colour).
    struct Segment {
        int x1, y1, x2, y2;
        COLORREF colour;
        // The defaulted comparison lets whole vectors of segments be compared, order and colour
        // included.
        bool operator==(const Segment&) const = default;
    };
    // Rectangles that the painter outlines stroke by stroke appear here as four lines, in drawing
    // order. Fills, images and texts are other operations and are left out.
    static std::vector<Segment> Segments(const plat::RecordingDC& on) {
        std::vector<Segment> segments;
        for (const auto& r : on.RecordsOf(plat::DrawOp::Line)) {
            segments.push_back({r.points[0].x, r.points[0].y, r.points[1].x, r.points[1].y, r.pen.lopnColor});
        }
        return segments;
    }
    std::vector<Segment> Segments() const { return Segments(dc); }

    // A group of figures, each showing one of the series, in a region.
    CFigureGroup& Group(const std::vector<ChartSeries*>& series) {
        group_ = std::make_unique<CFigureGroup>(CRect(), &view_, &region_);
        for (ChartSeries* s : series) {
            PaintedFigure* member = region_.AddObjectChild(std::make_unique<PaintedFigure>());
            member->series = s;
            group_->AddMember(member->GetId(), FALSE);
        }
        return *group_;
    }

    TestPainter& painter;
    KLineStyleRecord style;
    KLineRecord record{};
    BarStyleState state;
    CPen upPen{PS_SOLID, 1, kUp};
    CPen downPen{PS_SOLID, 1, kDown};
    CBrush upBrush{kUp};
    CBrush downBrush{kDown};

private:
    // The order of these members matters: the region takes the address of the view, and the group
    // gets the addresses of both. Destruction runs backwards, so the group goes before the region
    // and the view.
    ListView view_;
    TestRegion region_{CRect(0, 0, 100, 100), &view_};
    std::unique_ptr<CFigureGroup> group_;
};

TEST_F(ChartBarsTest, CandlesAndOhlcBarsTakeThePensOfTheirDirection) {
    painter.BeginPaint(&dc);
    // The painter selects pens of its own choice while drawing; the same pointer afterwards shows
    // that it put the earlier pen back.
    CPen* before = dc.GetCurrentPen();
    painter.DrawCandle(Bar(1));
    EXPECT_EQ(dc.GetCurrentPen(), before);
    // First comes the shadow over the full range from 50 to 150, then the body outline from the
    // top left corner round to its start.
    EXPECT_EQ(Segments(), (std::vector<Segment>{{100, 50, 100, 150, kUp},
                                                {96, 80, 104, 80, kUp},
                                                {104, 80, 104, 120, kUp},
                                                {104, 120, 96, 120, kUp},
                                                {96, 120, 96, 80, kUp}}));
    const auto fill = dc.RecordsOf(plat::DrawOp::FillRect);
    ASSERT_EQ(fill.size(), 1U);
    // The fill starts one pixel inside the outline. Its right and bottom edges are exclusive, so
    // filling to 104 and 120 leaves the outline at column 104 and row 120 visible.
    EXPECT_EQ(CRect(fill[0].rect), CRect(97, 81, 104, 120));
    EXPECT_EQ(fill[0].brush.lbColor, kUp);

    painter.EndPaint();

    // The open on the left, the close on the right.
    plat::RecordingDC ohlc{320, 260};
    painter.BeginPaint(&ohlc);
    before = ohlc.GetCurrentPen();
    painter.DrawOhlcBar(Bar(1));
    painter.DrawOhlcBar(Bar(0));
    // An up bar closes at the top of its body, so the tick at row 80 points right and the one at
    // row 120 left. For the down bar the two swap sides.
    EXPECT_EQ(Segments(ohlc), (std::vector<Segment>{{100, 50, 100, 150, kUp},
                                                {100, 80, 104, 80, kUp},
                                                {96, 120, 100, 120, kUp},
                                                {100, 50, 100, 150, kDown},
                                                {96, 80, 100, 80, kDown},
                                                {100, 120, 104, 120, kDown}}));
    EXPECT_EQ(ohlc.GetCurrentPen(), before);
    painter.EndPaint();
}

TEST_F(ChartBarsTest, TheCloseLineJoinsTheClosesFromTheFirstBar) {
    painter.BeginPaint(&dc);
    KLineBarRequest first = Bar(1);
    first.x = 60;
    painter.DrawCloseLine(state, first);
    KLineBarRequest second = Bar(0);
    second.x = 70;
    painter.DrawCloseLine(state, second);
    // A bar at the first bar's x starts again from the first close.
    KLineBarRequest again = Bar(1);
    again.x = 60;
    painter.DrawCloseLine(state, again);
    KLineBarRequest third = Bar(1);
    // An up bar's close is the top of its body, so this moves the close to row 95.
    third.x = 80, third.body.top = 95;
    painter.DrawCloseLine(state, third);
    painter.EndPaint();
    EXPECT_EQ(Segments(), (std::vector<Segment>{{60, 80, 70, 120, kDown}, {60, 80, 80, 95, kUp}}));
    // Both fields still hold the first bar's column and close, although bars at 70 and 80 were
    // drawn since. The restart at column 60 relies on this.
    EXPECT_EQ(state.lastX, 60);
    EXPECT_EQ(state.lastY, 80);
}

TEST_F(ChartBarsTest, TheTowerLineGrowsBlocksAndTurnsWhenABarBreaksThrough) {
    painter.BeginPaint(&dc);
    // The state carries the current block from call to call, so the order of these calls is part
    // of the test. The first one sets the direction and leaves no outline.
    painter.DrawTowerBar(state, Body(1, 100, 120));  // starts rising
    painter.DrawTowerBar(state, Body(1, 80, 100));
    painter.DrawTowerBar(state, Body(0, 85, 95));   // down inside the block
    // A turn draws two blocks: the old one in its old colour, rows 80 to 95, then the new one in
    // the other colour from the next row, 96 to 130. The turn upwards works the same way, with 90
    // to 130 followed by 70 to 89.
    painter.DrawTowerBar(state, Body(0, 90, 130));  // down below the block
    painter.DrawTowerBar(state, Body(0, 90, 130));  // falling: a plain down block
    painter.DrawTowerBar(state, Body(1, 70, 125));  // up above the block
    painter.DrawTowerBar(state, Body(1, 60, 70));
    painter.DrawTowerBar(state, Body(0, 65, 70));   // same bottom: nothing
    painter.EndPaint();
    // Every outline starts with its left side from its first row down.
    std::vector<Segment> outlines;
    const auto lines = Segments();
    // Each block is four lines, so a step of four picks one left side per block. A line drawn
    // outside a block would put the step out of phase.
    for (std::size_t i = 0; i < lines.size(); i += 4) outlines.push_back(lines[i]);
    EXPECT_EQ(outlines, (std::vector<Segment>{{96, 80, 96, 100, kUp},
                                              {96, 80, 96, 95, kUp},
                                              {96, 80, 96, 95, kUp},
                                              {96, 96, 96, 130, kDown},
                                              {96, 90, 96, 130, kDown},
                                              {96, 90, 96, 130, kDown},
                                              {96, 70, 96, 89, kUp},
                                              {96, 60, 96, 70, kUp}}));
    // The last down bar neither drew nor broke through, so the tower still counts as rising.
    EXPECT_EQ(state.direction, 1);
}

TEST_F(ChartBarsTest, CompressedBarsTakeWidthByWeight) {
    style.totalWeight = 10.0;
    record.volume = 2;
    painter.BeginPaint(&dc);
    // 200 pixels for a weight of 10: a weight of 2 is 40 wide.
    painter.DrawCompressedBar(Bar(1, CChartPainter::kCompressedStyle));
    const auto lines = Segments();
    ASSERT_EQ(lines.size(), 6U);
    // The two shadow lines stop at the body instead of crossing it. The body is not filled, so a
    // line through it would show.
    EXPECT_EQ(lines[0], (Segment{100, 50, 100, 80, kUp}));
    EXPECT_EQ(lines[1], (Segment{100, 150, 100, 120, kUp}));
    // Half of the 40 pixels lies on each side of column 100, giving columns 80 and 120. The
    // request's own body columns, 96 and 104, play no part.
    EXPECT_EQ(lines[2], (Segment{80, 80, 80, 120, kUp}));
    EXPECT_EQ(lines[4], (Segment{120, 120, 120, 80, kUp}));
    EXPECT_TRUE(dc.RecordsOf(plat::DrawOp::FillRect).empty());
    painter.EndPaint();
    // Without a total weight, or without weight, there is no bar.
    plat::RecordingDC none{320, 260};
    painter.BeginPaint(&none);
    // Volume is the weight of the bar. The two calls set one number to zero at a time, so each
    // condition is tested alone; a total of zero could not serve as divisor.
    record.volume = 0;
    painter.DrawCompressedBar(Bar(1, CChartPainter::kCompressedStyle));
    record.volume = 2;
    style.totalWeight = 0.0;
    painter.DrawCompressedBar(Bar(1, CChartPainter::kCompressedStyle));
    painter.EndPaint();
    EXPECT_TRUE(none.Records().empty());
}

TEST_F(ChartBarsTest, PointAndFigureColumnsStackCrossesOrCircles) {
    painter.BeginPaint(&dc);
    KLineBarRequest up = Bar(1, CChartPainter::kPointFigureStyle);
    // The body gives the cell size by its width, 103 - 97 = 6, and its rows are left at zero. The
    // column's rows come from highY and lowY.
    up.body = CRect(97, 0, 103, 0);
    up.lowY = 70;
    // Cells of 6: (70 - 50) / 6 + 1 = 4 crosses of half size 3.
    painter.DrawPointFigureColumn(up);
    const auto crosses = Segments();
    ASSERT_EQ(crosses.size(), 8U);
    for (int k = 0; k < 4; ++k) {
        // Each cross is two lines, of which the falling one is checked. The last cross runs from
        // row 68 to 74, so a column may reach past lowY, here 70.
        EXPECT_EQ(crosses[static_cast<std::size_t>(2 * k)], (Segment{97, 50 + 6 * k, 103, 56 + 6 * k, kUp}));
    }
    plat::RecordingDC circleDC{320, 260};
    painter.BeginPaint(&circleDC);
    KLineBarRequest down = up;
    down.up = 0;
    painter.DrawPointFigureColumn(down);
    const auto circles = circleDC.RecordsOf(plat::DrawOp::Arc);
    ASSERT_EQ(circles.size(), 4U);
    // The fourth circle fills the same cell as the fourth cross: 50 + 3 * 6 = 68.
    EXPECT_EQ(CRect(circles[3].rect), CRect(97, 68, 103, 74));
    EXPECT_EQ(circles[3].pen.lopnColor, kDown);
    // A column one pixel wide is a plain line.
    plat::RecordingDC lineDC{320, 260};
    painter.BeginPaint(&lineDC);
    up.body = CRect(100, 0, 101, 0);
    painter.DrawPointFigureColumn(up);
    painter.EndPaint();
    EXPECT_EQ(Segments(lineDC), (std::vector<Segment>{{100, 50, 100, 70, kUp}}));
}

TEST_F(ChartBarsTest, ASingleFigureGroupDrawsTheDefaultBarAndItsEventIcons) {
    // The tests that expect recorded images set up the shared formula objects first.
    GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
    SignalSeries images(ChartSeries::kSignalImages);
    images.AddLine("", {1, 1});
    KLineBarRequest bar = Bar(1);
    bar.group = &Group({&images});
    record.flags = 0x0181;  // information, ex-rights, selection
    // This flag goes into the public data and not into the bar's record, so the test feeds the
    // icons from two places.
    GetPublicData()->ChartFlags()[0] = 0x80000;
    painter.BeginPaint(&dc);
    EXPECT_EQ(painter.DrawKLineBar(bar), 0);
    painter.EndPaint();
    EXPECT_EQ(Segments().front(), (Segment{100, 50, 100, 150, kUp}));
    std::vector<std::vector<int>> icons;
    for (const auto& r : dc.RecordsOf(plat::DrawOp::Image)) icons.push_back({r.image, r.rect.left, r.rect.top});
    // The chart bottom is 220.
    EXPECT_EQ(icons, (std::vector<std::vector<int>>{{56, 92, 21}, {22, 96, 203}, {97, 103, 204}, {11, 92, 203}}));

    // A negative event mode draws no icons.
    plat::RecordingDC quiet{320, 260};
    // The request points at this style, so the change takes effect without building the bar again.
    style.eventMode = -1;
    painter.BeginPaint(&quiet);
    painter.DrawKLineBar(bar);
    painter.EndPaint();
    EXPECT_TRUE(quiet.RecordsOf(plat::DrawOp::Image).empty());
}

TEST_F(ChartBarsTest, SeriesOfAGroupDrawTheirSignalsAtTheBar) {
    GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
    SignalSeries kline(ChartSeries::kSignalImages);
    // The K-line series and the technical indicator both have a value at bar 1, yet neither adds
    // an image; the count of two below would catch it.
    kline.kline = TRUE;
    kline.AddLine("", {1, 1});
    SignalSeries tech(ChartSeries::kTechIndicator | ChartSeries::kSignalImages);
    tech.AddLine("", {1, 1});
    SignalSeries images(ChartSeries::kSignalImages);
    images.AddLine("", {0, 1});
    images.AddLine("", {1, 0});  // no signal at bar 1
    images.AddLine("", {1});     // no value at bar 1
    SignalSeries trades(ChartSeries::kTradeSignals | ChartSeries::kTradeSignalPicked);
    trades.AddLine("ENTERLONG", {1, 0});
    // The name is in lower case on purpose: signal names are matched without regard to case.
    trades.AddLine("exitlong", {0, 1}, RGB(1, 2, 3));
    SignalSeries colours(ChartSeries::kColouredBars);
    colours.AddLine("", {0, 1}, RGB(0, 0, 200));
    KLineBarRequest bar = Bar(1);
    bar.group = &Group({&kline, &tech, &images, &trades, &colours});
    // With event icons off, the images recorded below come from the series alone.
    style.eventMode = -1;
    painter.BeginPaint(&dc);
    painter.DrawKLineBar(bar);
    painter.EndPaint();

    const auto drawnImages = dc.RecordsOf(plat::DrawOp::Image);
    ASSERT_EQ(drawnImages.size(), 2U);
    EXPECT_EQ(drawnImages[0].image, 22);
    // The image starts at row 151, one below the bar's low at 150.
    EXPECT_EQ(CPoint(drawnImages[0].rect.left, drawnImages[0].rect.top), CPoint(99, 151));
    EXPECT_EQ(drawnImages[0].rop, 0U);
    // The sell signal stands above the bar, greyed and boxed: it is picked.
    EXPECT_EQ(drawnImages[1].image, 84);
    EXPECT_EQ(CPoint(drawnImages[1].rect.left, drawnImages[1].rect.top), CPoint(91, 33));
    EXPECT_EQ(drawnImages[1].rop, 3U);
    const auto focus = dc.RecordsOf(plat::DrawOp::FocusRect);
    ASSERT_EQ(focus.size(), 1U);
    EXPECT_EQ(CRect(focus[0].rect), CRect(94, 33, 105, 46));
    ASSERT_EQ(Texts().size(), 1U);
    EXPECT_EQ(Texts()[0].text, std::string(CString("卖").GetString()));
    EXPECT_EQ(CPoint(Texts()[0].points[0]), CPoint(93, 16));
    EXPECT_EQ(Texts()[0].color, RGB(1, 2, 3));
    // The colouring series draws the bar once, in its line's colour.
    const auto lines = Segments();
    ASSERT_EQ(lines.size(), 5U);
    for (const Segment& line : lines) EXPECT_EQ(line.colour, RGB(0, 0, 200));
}

TEST_F(ChartBarsTest, BarsAColouringSeriesLeavesAreDrawnInTheDownColour) {
    SignalSeries colours(ChartSeries::kColouredBars);
    colours.AddLine("", {1, 0}, RGB(0, 0, 200));
    // This series has no lines and draws nothing. It makes the group larger than one figure, since
    // a group of one draws the default bar.
    SignalSeries other(ChartSeries::kSignalImages);
    KLineBarRequest bar = Bar(1);
    bar.group = &Group({&colours, &other});
    painter.BeginPaint(&dc);
    painter.DrawKLineBar(bar);
    painter.EndPaint();
    const auto lines = Segments();
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0].colour, kDown);
    // Only the outline turns to the down colour; the fill keeps the up brush because the bar
    // itself is an up bar.
    EXPECT_EQ(dc.RecordsOf(plat::DrawOp::FillRect)[0].brush.lbColor, kUp);
}

TEST_F(ChartBarsTest, HitTestsOfLinesAndRectangles) {
    struct Case {
        DWORD flags;
        RECT rect;
        POINT point;
        int result;
    };
    // Corners may come in any order: the second rectangle is given backwards and still contains
    // its point. On the rising line column 150 lies at row 100, and a point 7 rows below hits
    // while 8 rows misses. Past the end, one pixel out still hits and two columns out does not.
    // The vertical line is hit in its own column and missed one to the right.
    const Case cases[] = {
        {0x20, {0, 0, 0, 0}, {500, 500}, 2},
        {0x80, {150, 150, 100, 100}, {120, 120}, 1},
        {0x200, {150, 150, 100, 100}, {160, 120}, 0},
        // A rising line is tested as drawn, not as its normalised box.
        {0, {100, 150, 200, 50}, {110, 140}, 1},
        {0, {100, 150, 200, 50}, {150, 107}, 1},
        {0, {100, 150, 200, 50}, {150, 108}, 0},
        {0, {100, 150, 200, 50}, {99, 151}, 1},
        {0, {100, 150, 200, 50}, {98, 150}, 0},
        {0, {100, 50, 100, 150}, {100, 120}, 1},
        {0, {100, 50, 100, 150}, {101, 120}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(painter.HitTest(c.flags, c.point, c.rect, 0), c.result)
            << c.flags << " at " << c.point.x << "," << c.point.y;
    }
}

TEST_F(ChartBarsTest, SignalHitsTestTheStripBesideTheBarAndMarkTheSeries) {
    PaintedFigure& figure = MakeFigure();
    // The rectangle has its larger row first, so the bar covers rows 80 to 120. Row 70 is above it
    // and row 130 below.
    const RECT bar = {95, 120, 105, 80};
    EXPECT_EQ(figure.painter.HitTest(CChartPainter::kHitSignal, {100, 130}, bar, 0), 0);  // no series

    SignalSeries trades(ChartSeries::kTradeSignals);
    trades.AddLine("ENTERLONG", {1});
    trades.AddLine("EXITLONG", {1});
    figure.series = &trades;
    // With the no-mark flag the hit is reported but the series keeps its flags, which the check
    // after these calls confirms.
    const DWORD noMark = CChartPainter::kHitSignal | CChartPainter::kHitNoMark;
    EXPECT_EQ(figure.painter.HitTest(noMark, {100, 70}, bar, 1), 1);  // sell: above
    EXPECT_EQ(figure.painter.HitTest(noMark, {100, 130}, bar, 1), 0);
    EXPECT_EQ(figure.painter.HitTest(noMark, {100, 130}, bar, 0), 1);  // buy: below
    EXPECT_EQ(figure.painter.HitTest(noMark, {100, 130}, bar, 2), 0);
    EXPECT_EQ(trades.flags, ChartSeries::kTradeSignals);
    EXPECT_EQ(figure.painter.HitTest(CChartPainter::kHitSignal, {100, 70}, bar, 1), 1);
    EXPECT_EQ(trades.flags, ChartSeries::kTradeSignals | ChartSeries::kTradeSignalPicked);

    SignalSeries images(ChartSeries::kSignalImages);
    figure.series = &images;
    EXPECT_EQ(figure.painter.HitTest(CChartPainter::kHitSignal, {100, 137}, bar, 0), 0);
    // The strip below the bar ends between 15 and 17 rows under row 120. An image series needs no
    // lines to be hit.
    EXPECT_EQ(figure.painter.HitTest(CChartPainter::kHitSignal, {100, 135}, bar, 0), 1);
    EXPECT_EQ(images.flags, ChartSeries::kSignalImages | ChartSeries::kImageSignalPicked);
}

}  // namespace
}  // namespace charttest
