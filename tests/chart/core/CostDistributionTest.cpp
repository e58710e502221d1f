/*
 * Checks how bar volumes are spread over the pixel rows of a chart, sorted into bands, summed up
 * and drawn. Apart from the settings and colour tests, each test sets a mode flag and an
 * algorithm, builds bars from row numbers, runs CalcCostDistribution and reads what it leaves in
 * the shared band rows, the state and the summary. The flags come first because calculation and
 * colours both depend on them, and drawing needs a state that a calculation has marked valid.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "chart/core/CostColorSet.h"
#include "chart/core/CostDistribution.h"
#include "chart/core/MoveCostSettings.h"
#include "disk/files/KLineRecord.h"
#include "platform/afx/CWinApp.h"
#include "tests/chart/core/ChartPainterFixture.h"

namespace charttest {
namespace {

// The painter's rows map one price unit to one pixel: prices 0 to H over
// a chart H pixels high, so a price p lies on row H - p.
class CostDistributionTest : public ChartPainterTest {
protected:
    // Settings and distribution state outlive a test, so both are put back here; otherwise a
    // flameCount or lookBackDays of 0 left by one test would make the calculations of the next one
    // fail.
    void SetUp() override {
        ChartPainterTest::SetUp();
        InitMoveCostSettings();
        GetCostDistState() = CostDistState{};
    }
    void TearDown() override {
        InitMoveCostSettings();
        ChartPainterTest::TearDown();
    }

    // The draw rectangle is 40 pixels taller than the value range because not all of it carries
    // prices: for height 200 it is 240 high with 200 price rows.
    CChartPainter& Painter(int height) {
        PaintedFigure& figure = MakeFigure();
        figure.painter.SetDrawRect(CRect(0, 0, 280, height + 40));
        figure.painter.SetValueRange(0.0, height, 1.0, 0.0, 1, 0, -1);
        return figure.painter;
    }
    // Clears the mode and overlay bits before setting the new ones, so a second call in one test
    // replaces the first mode instead of adding to it. Other chart flags keep their values.
    static void SetMode(std::uint32_t bits) {
        auto& flags = GetPublicData()->ChartFlags()[0];
        flags = (flags & ~(chartflag::kCostModes | chartflag::kCostOverlay)) | bits;
    }
    // A bar on rows top to bottom of a chart height high.
    static KLineRecord Bar(int height, int top, int bottom, std::uint32_t volume, std::int32_t date = 20240102) {
        // Rows count downwards and prices upwards, so both ends are subtracted from height:
        // Bar(200, 10, 19, 1000) has high 190 and low 181.
        KLineRecord bar{};
        bar.time = date;
        bar.high = height - top;
        bar.low = height - bottom;
        bar.close = bar.low;
        bar.volume = volume;
        return bar;
    }
    static double Chips(int band, int row) { return GetCostBandRows().bands[band][row]; }
    // The band a bar's chips went to: after cumulation they are in every
    // band up to it (cost and flame modes).
    static int BandOfRow(int row) {
        // Climbs while the next band also has chips and so ends on the highest band holding the
        // row. This relies on cumulation leaving no gaps; a row without chips stays at band 0 and
        // gives -1.
        int band = 0;
        while (band < CostBandRows::kBandCount - 1 && Chips(band + 1, row) > 0) ++band;
        return Chips(band, row) > 0 ? band : -1;
    }
};

TEST_F(CostDistributionTest, DefaultsAndTheStoredBlockTakeOnlyExactly148Bytes) {
    const MoveCostSettings& settings = *GetMoveCostSettings();
    EXPECT_EQ(settings.algorithm, MoveCostSettings::kTriangular);
    EXPECT_EQ(settings.flameDays[0], 10);
    EXPECT_EQ(settings.activeDays[9], 100);
    EXPECT_EQ(settings.flameCount, 10);
    EXPECT_EQ(settings.activeCount, 10);

    CWinApp app;
    app.m_pszProfileName = "C:\\JolenStar\\CostTest.ini";
    EXPECT_FALSE(LoadMoveCostSettings());
    GetMoveCostSettings()->algorithm = MoveCostSettings::kAverage;
    GetMoveCostSettings()->flameCount = 3;
    ASSERT_TRUE(SaveMoveCostSettings());
    // Back to the defaults first, so that the values checked below can only come from the stored
    // block.
    InitMoveCostSettings();
    ASSERT_TRUE(LoadMoveCostSettings());
    EXPECT_EQ(GetMoveCostSettings()->algorithm, MoveCostSettings::kAverage);
    EXPECT_EQ(GetMoveCostSettings()->flameCount, 3);

    // One size is far too short, the other a single byte too long. Had any of the 0x7F filling
    // been copied, the algorithm would no longer be the default.
    for (const UINT size : {100U, 149U}) {
        std::vector<BYTE> bytes(size, 0x7F);
        app.WriteProfileBinary("UserData", "MoveCostData", bytes.data(), size);
        InitMoveCostSettings();
        EXPECT_FALSE(LoadMoveCostSettings()) << size;
        EXPECT_EQ(GetMoveCostSettings()->algorithm, MoveCostSettings::kTriangular) << size;
    }
}

TEST_F(CostDistributionTest, BandColoursShadeTheBaseColourByMode) {
    struct Case {
        std::uint32_t mode;
        BYTE band;
        COLORREF expected;
    };
    const COLORREF background = GetPublicData()->GetColorItem(4)->GetColor();
    // In cost mode each of bands 1 to 4 takes another 25 off every channel of the base 32: band 1
    // gives 7, band 2 gives -18, which a byte holds as 238. Flame wins over cost when both bits
    // are set, and with no mode bit the entry keeps its own colour.
    const Case cases[] = {
        // 8-bit wrap below zero, kept as the original shades.
        {chartflag::kCostMode, 1, RGB(7, 7, 7)},       {chartflag::kCostMode, 2, RGB(238, 238, 238)},
        {chartflag::kCostMode, 3, RGB(213, 213, 213)}, {chartflag::kCostMode, 4, RGB(188, 188, 188)},
        {chartflag::kCostMode, 10, background},        {chartflag::kFlameMode, 0, RGB(32, 255, 0)},
        {chartflag::kFlameMode, 3, RGB(32, 56, 32)},   {chartflag::kActiveMode, 10, RGB(32, 255, 0)},
        {chartflag::kActiveMode, 2, RGB(32, 56, 199)}, {chartflag::kFlameMode | chartflag::kCostMode, 0, RGB(32, 255, 0)},
        {0, 5, RGB(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SetMode(c.mode);
        CostColorEntry entry{c.band, RGB(1, 2, 3)};
        ShadeCostColor(&entry, 32, 32, 32);
        EXPECT_EQ(entry.colour, c.expected) << std::hex << c.mode << " band " << int{c.band};
    }
    // Flame mode has bands 0 to 10. They are shaded from the item's colour: its red 255 stays, and
    // band 0 adds green 255 and blue 0, just as the flame case above does with 32.
    SetMode(chartflag::kFlameMode);
    LoadFigureColors();
    ASSERT_EQ(GetCostColorSet().entries.size(), 11U);
    EXPECT_EQ(GetCostColorSet().item.colour, RGB(255, 0, 0));
    EXPECT_EQ(GetCostColorSet().entries[0]->colour, RGB(255, 255, 0));
}

TEST_F(CostDistributionTest, EachAlgorithmSpreadsABarsVolumeOverItsRows) {
    SetMode(chartflag::kCostMode);
    CChartPainter& painter = Painter(200);
    CostDistState& state = GetCostDistState();
    // Average: volume 1000 over rows 10 to 19 is 100 on rows 10 to 18.
    GetMoveCostSettings()->algorithm = MoveCostSettings::kAverage;
    const std::vector<KLineRecord> average = {Bar(200, 10, 19, 1000)};
    // The only bar goes to band 4 and is cumulated down to band 0, so either band shows its chips.
    // The divisor counts both end rows, 1000 / 10, while the row of the low itself gets nothing.
    ASSERT_EQ(painter.CalcCostDistribution(average, &state, 0, nullptr), 1);
    EXPECT_EQ(state.valid, 1);
    EXPECT_EQ(Chips(4, 9), 0.0);
    EXPECT_EQ(Chips(4, 10), 100.0);
    EXPECT_EQ(Chips(0, 18), 100.0);
    EXPECT_EQ(Chips(4, 19), 0.0);
    EXPECT_EQ(state.largestRowTotal, 100.0);
    // Triangular, with a volume whose 4·w·distance needs 64 bits: the
    // peak is 2·w / span.
    GetMoveCostSettings()->algorithm = MoveCostSettings::kTriangular;
    // The span is 800 rows, so the peak in the middle is 2 · 4000000000 / 800 = 10000000. The
    // distance there is 400 rows, and 4 · 4000000000 · 400 is 6.4e12, far beyond 32 bits. The
    // slope starts from zero on row 100, the row of the high.
    const std::vector<KLineRecord> triangular = {Bar(1000, 100, 900, 4000000000U)};
    // The first painter is used again further down, so the test relies on earlier figures staying
    // alive when another is made.
    CChartPainter& tall = Painter(1000);
    ASSERT_EQ(tall.CalcCostDistribution(triangular, &state, 0, nullptr), 1);
    EXPECT_EQ(Chips(4, 500), 10000000.0);
    EXPECT_EQ(Chips(4, 100), 0.0);
    EXPECT_GT(Chips(4, 899), 0.0);
    // A bar on a single row adds nothing in either algorithm.
    for (const int algorithm : {MoveCostSettings::kTriangular, MoveCostSettings::kAverage}) {
        GetMoveCostSettings()->algorithm = algorithm;
        // High equals low, so there is no span to divide by. The calculation still succeeds, and
        // largestRowTotal comes out as 1 rather than 0, which keeps it usable as a divisor.
        const std::vector<KLineRecord> flat = {Bar(200, 50, 50, 1000)};
        ASSERT_EQ(painter.CalcCostDistribution(flat, &state, 0, nullptr), 1);
        EXPECT_EQ(Chips(4, 50), 0.0) << algorithm;
        EXPECT_EQ(state.largestRowTotal, 1.0) << algorithm;
    }
}

TEST_F(CostDistributionTest, CostModeSplitsTheWindowIntoFifths) {
    SetMode(chartflag::kCostMode);
    GetMoveCostSettings()->algorithm = MoveCostSettings::kAverage;
    CChartPainter& painter = Painter(200);
    // Bars 0 to 9, each on its own rows, bar a = 9 passed first.
    std::vector<KLineRecord> bars;
    for (int i = 0; i < 10; ++i) bars.push_back(Bar(200, 10 * (9 - i) + 2, 10 * (9 - i) + 8, 700));
    CostDistState& state = GetCostDistState();
    // The window is the bar asked for and the 9 before it, ten in all, so each fifth holds two
    // bars. Row 94 would give -1 if bar 0 were left out.
    state.lookBackDays = 9;
    ASSERT_EQ(painter.CalcCostDistribution(bars, &state, 9, nullptr), 1);
    const int expected[] = {4, 4, 3, 3, 2, 2, 1, 1, 0, 0};
    for (int passed = 0; passed < 10; ++passed) EXPECT_EQ(BandOfRow(10 * passed + 4), expected[passed]) << passed;

    // A window of no days is refused, and valid drops from 1 to 0 so that the rows of the run
    // before are not taken for a result.
    state.lookBackDays = 0;
    EXPECT_EQ(painter.CalcCostDistribution(bars, &state, 9, nullptr), 0);
    EXPECT_EQ(state.valid, 0);
    EXPECT_EQ(painter.CalcCostDistribution({}, &state, 0, nullptr), 0);
    EXPECT_EQ(painter.CalcCostDistribution(bars, &state, 10, nullptr), 0);
}

TEST_F(CostDistributionTest, FlameModeBandsByAgeGiveABoundaryTheSmallerBandAndKeepOnly1000Rows) {
    SetMode(chartflag::kFlameMode);
    GetMoveCostSettings()->algorithm = MoveCostSettings::kAverage;
    // 1200 rows; bar i lies on rows 5·(200 - i) to 5·(200 - i) + 3, so
    // bar 0 falls below row 1000 and is not stored.
    CChartPainter& painter = Painter(1200);
    std::vector<KLineRecord> bars;
    for (int i = 0; i <= 200; ++i) bars.push_back(Bar(1200, 5 * (200 - i), 5 * (200 - i) + 3, 400));
    CostDistState& state = GetCostDistState();
    ASSERT_EQ(painter.CalcCostDistribution(bars, &state, 200, nullptr), 1);
    const auto bandOfBar = [](int i) { return BandOfRow(5 * (200 - i) + 1); };
    // A bar's age is 200 - i. Ages 0 and 9 are band 0, ages 10 and 20 both band 1, and 21 is band
    // 2; age 100 is still band 9, while 101 and 199 fall into the last band, 10.
    for (int i : {200, 191}) EXPECT_EQ(bandOfBar(i), 0) << i;
    for (int i : {190, 180}) EXPECT_EQ(bandOfBar(i), 1) << i;
    EXPECT_EQ(bandOfBar(179), 2);
    EXPECT_EQ(bandOfBar(100), 9);
    for (int i : {99, 1}) EXPECT_EQ(bandOfBar(i), 10) << i;
    // The chips older than 10 days are all but the last ten bars' share.
    EXPECT_NEAR(GetCostSummary().flamePercents[1], 190.0 / 200.0 * 100.0, 0.1);
    EXPECT_EQ(GetCostSummary().date, 20240102);

    GetMoveCostSettings()->flameCount = 0;
    EXPECT_EQ(painter.CalcCostDistribution(bars, &state, 200, nullptr), 0);
}

TEST_F(CostDistributionTest, TheSummaryGivesTheProfitShareBelowTheClose) {
    SetMode(chartflag::kActiveMode);
    GetMoveCostSettings()->algorithm = MoveCostSettings::kAverage;
    CChartPainter& painter = Painter(200);
    KLineRecord bar = Bar(200, 10, 19, 900, 20240105);
    // Puts the close on row 14. Rows 10 to 18 hold 90 chips each, and rows 14 to 18 count as
    // profit, the close's own row included: 450 of 810, or 5/9.
    bar.close = 200 - 14;
    CostDistState& state = GetCostDistState();
    ASSERT_EQ(painter.CalcCostDistribution(std::vector<KLineRecord>{bar}, &state, 0, nullptr), 1);
    const CostSummary& summary = GetCostSummary();
    EXPECT_EQ(summary.date, 20240105);
    EXPECT_EQ(summary.closeRow, 14.0F);
    EXPECT_NEAR(summary.profitRatio, 5.0 / 9.0, 1e-6);
    // All chips are within every day count: the percentages stop at once.
    EXPECT_EQ(summary.activePercents[0], 0.0F);
}

TEST_F(CostDistributionTest, DrawingGrowsTheLinesFromTheOverlayOrFigureEdgeAndAddsTheSummary) {
    GetMoveCostSettings()->algorithm = MoveCostSettings::kAverage;
    CChartPainter& painter = Painter(200);
    const std::vector<KLineRecord> bars = {Bar(200, 10, 19, 1000)};
    CostDistState& state = GetCostDistState();
    const CRect area(40, 20, 240, 220);
    const auto linesAtRow = [&](int y) {
        return std::ranges::count_if(Lines(), [y](const plat::DrawRecord& r) { return r.points[0].y == y; });
    };

    SetMode(chartflag::kCostMode | chartflag::kCostOverlay);
    LoadFigureColors();
    ASSERT_EQ(painter.CalcCostDistribution(bars, &state, 0, nullptr), 1);
    painter.BeginPaint(&dc);
    ASSERT_EQ(painter.DrawCostDistribution(state, GetCostColorSet(), area, nullptr), 1);
    painter.EndPaint();
    // The longest line is a third of the width, ending at the right edge;
    // band 0's line only on every third row.
    EXPECT_TRUE(HasLine({240 - 66, 20 + 12}, {240, 20 + 12}));
    EXPECT_EQ(linesAtRow(20 + 12), 5);
    EXPECT_EQ(linesAtRow(20 + 13), 4);
    EXPECT_TRUE(TextStrings().empty());

    // Colours and bands both depend on the mode, so after the switch both are built again before
    // anything is drawn.
    SetMode(chartflag::kFlameMode);
    LoadFigureColors();
    ASSERT_EQ(painter.CalcCostDistribution(bars, &state, 0, nullptr), 1);
    // Each call paints on the target it is given, so lines and texts of an earlier painting are
    // not counted again.
    const auto drawAgain = [&](plat::RecordingDC& target) {
        painter.BeginPaint(&target);
        const int result = painter.DrawCostDistribution(state, GetCostColorSet(), area, nullptr);
        painter.EndPaint();
        std::vector<std::string> texts;
        for (const plat::DrawRecord& record : target.RecordsOf(plat::DrawOp::Text)) texts.push_back(record.text);
        return std::pair(result, texts);
    };
    plat::RecordingDC flame(320, 260);
    const std::vector<std::string> texts = drawAgain(flame).second;
    // The cost figure's lines start at its left edge 9 rows down and
    // span its width.
    const auto lines = flame.RecordsOf(plat::DrawOp::Line);
    EXPECT_TRUE(std::ranges::any_of(lines, [](const plat::DrawRecord& r) {
        return r.points[0].x == 240 && r.points[0].y == 20 + 9 + 12 && r.points[1].x == 40;
    }));
    ASSERT_EQ(texts.size(), 4U);
    EXPECT_EQ(texts[0], "成本分布日期：20240102");
    EXPECT_EQ(texts[3], "流通盘：-");

    // A summary without a date prints no text. An invalid state makes the drawing itself answer 0.
    GetCostSummary().date = 0;
    plat::RecordingDC undated(320, 260);
    EXPECT_TRUE(drawAgain(undated).second.empty());
    state.valid = 0;
    plat::RecordingDC invalid(320, 260);
    EXPECT_EQ(drawAgain(invalid).first, 0);
}

}  // namespace
}  // namespace charttest
