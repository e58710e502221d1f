/*
 * Checks how the index trend figure scales its vertical axis and draws its lead series. A test
 * writes prices, averages or lead bars into a shared series, then announces the change with an
 * update that carries the count, the first changed minute, the base and the lead flag. The figure
 * works out its range from that and asks the view for a repaint. Drawing is checked apart from
 * this, on a recording device whose lines are picked out by pen colour.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/CDrawTMajorIndexTrend.h"
#include "chart/trend/TrendSeries.h"
#include "chart/trend/TrendUpdate.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/chart/core/ChartObjectFixture.h"

namespace {

// One percent of this base is 20000, the step in which the half range grows in these tests.
constexpr std::int32_t kFigureBase = 2000000;

class IndexTrendFigureTest : public ::testing::Test {
protected:
    // The derived drawing suite inherits this function and runs it too; the static keeps the
    // loading to one time.
    static void SetUpTestSuite() { [[maybe_unused]] static const int loaded = GetPublicData()->InitDefaultItems(); }

    void SetUp() override {
        // The three vectors share the length given to SetDataCount. Averages start at the base and
        // so add no distance to the axis until a test moves one.
        series.minutes.assign(241, TrendPoint{});
        series.averages.assign(241, kFigureBase);
        series.leadBars.assign(241, 0);
        MakeFigure();
    }

    void MakeFigure() {
        figure = std::make_unique<CDrawTMajorIndexTrend>(CRect(), CRect(), 0x40);
        figure->SetDataCount(241);
        figure->SetRect(CRect(0, 0, 400, 300), nullptr);
        // The figure reads this same series object later on, so a test can change it and draw
        // again without handing it over anew.
        figure->SetTrendSeries(&series);
    }

    // Minutes from firstChanged to count - 1 take the values given, in
    // order; the rest stay.
    // A lead update draws the average line and the lead bars too.
    void Update(int count, int firstChanged, const std::vector<std::int32_t>& values, bool lead = false,
                std::int32_t base = kFigureBase) {
        // The values must fit within the 241 minutes, as the index is not checked. Prices are
        // written before the figure is told, because it works out its range from them during
        // SeriesChanged.
        for (std::size_t i = 0; i < values.size(); ++i) series.minutes[firstChanged + i].price = values[i];
        TrendUpdate update;
        update.count = count;
        update.firstChanged = firstChanged;
        update.base = base;
        update.leadSeries = lead;
        figure->SeriesChanged(update, &view);
    }

    // Members are destroyed in reverse order, so the figure goes before the series and the view it
    // was given. Keep it declared last.
    TrendSeries series;
    charttest::RecordingView view;
    std::unique_ptr<CDrawTMajorIndexTrend> figure;
};

TEST_F(IndexTrendFigureTest, TheHalfRangeIsTheLargestDistanceRaisedToAWholePercentOfTheBase) {
    struct Case {
        std::int32_t value;
        std::int32_t base;
        double halfRange;
    };
    // 1.23 % gives 2 %; exactly 1 % stays; a low counts as a high does;
    // without a base the distance itself.
    const Case cases[] = {{kFigureBase + 24600, kFigureBase, 40000.0},
                          {kFigureBase + 20000, kFigureBase, 20000.0},
                          {kFigureBase - 24600, kFigureBase, 40000.0},
                          {12345, 0, 12345.0}};
    for (const Case& c : cases) {
        // A new figure for each case keeps the previous case's range out of the result.
        MakeFigure();
        // The lead flag stays off, since averages of 2000000 would swamp the distance of 12345 in
        // the case whose base is 0.
        Update(3, 0, {c.base, c.value, c.base}, false, c.base);
        EXPECT_EQ(figure->GetHalfRange(), c.halfRange) << c.value;
        EXPECT_EQ(figure->GetDeviation(), static_cast<std::int32_t>(c.halfRange)) << c.value;
        ASSERT_GT(figure->GetRowCount(), 0);
        // The axis reaches the half range both above and below the base, hence the factor of 2.
        EXPECT_DOUBLE_EQ(figure->GetValuePerRow(), c.halfRange * 2 / figure->GetRowCount());
    }
}

TEST_F(IndexTrendFigureTest, APushOfANewLowWidensTheAxisAndAnUnchangedRangeRepaintsOnlyTheDrawingArea) {
    // A distance of 5000 is 0.25 percent, raised to 1 percent or 20000. The new range needs a
    // repaint from the top of the figure.
    Update(3, 0, {kFigureBase + 5000, kFigureBase, kFigureBase});
    EXPECT_EQ(figure->GetHalfRange(), 20000.0);
    EXPECT_EQ(view.repaints.back().update.top, 0);

    // The update starts again at minute 2 and adds minute 3, whose distance of 30000 is 1.5
    // percent and is raised to 2.
    Update(4, 2, {kFigureBase, kFigureBase - 30000});
    EXPECT_EQ(figure->GetHalfRange(), 40000.0);

    // Minute 3 keeps its low, so the range stays at 40000 and the axis labels need no repaint.
    Update(5, 3, {kFigureBase - 30000, kFigureBase - 100});
    EXPECT_EQ(figure->GetHalfRange(), 40000.0);
    EXPECT_EQ(view.repaints.back().update, figure->GetPainter()->GetDrawArea());
}

TEST_F(IndexTrendFigureTest, TheAverageLineWidensTheAxisToo) {
    // The prices alone stray by 100 and would give 20000; the average's 30000, or 1.5 percent,
    // raises that to 40000.
    series.averages[1] = kFigureBase + 30000;
    Update(3, 0, {kFigureBase, kFigureBase + 100, kFigureBase}, true);
    EXPECT_EQ(figure->GetHalfRange(), 40000.0);
}

TEST_F(IndexTrendFigureTest, OnlyLeadUpdatesDrawTheLeadSeriesAndCountZeroClearsTheFigure) {
    Update(3, 0, {kFigureBase});
    EXPECT_FALSE(figure->DrawsLeadSeries());
    Update(3, 0, {kFigureBase}, true);
    EXPECT_TRUE(figure->DrawsLeadSeries());

    const std::size_t repaints = view.repaints.size();
    Update(0, 0, {}, true);
    EXPECT_FALSE(figure->DrawsLeadSeries());
    EXPECT_EQ(figure->GetCount(), 0);
    EXPECT_EQ(figure->GetDeviation(), 0);
    EXPECT_EQ(figure->GetValuePerRow(), 0.0);
    // Clearing the figure asks for no repaint of its own.
    EXPECT_EQ(view.repaints.size(), repaints);
}

class IndexTrendDrawTest : public IndexTrendFigureTest {
protected:
    // Draws the whole figure on a fresh device at each call, so it shows the series as it stands
    // at that moment.
    std::vector<plat::DrawRecord> LinesIn(COLORREF colour) {
        plat::RecordingDC dc(400, 300);
        figure->Draw(&dc, CRect(0, 0, 400, 300));
        std::vector<plat::DrawRecord> lines;
        for (const plat::DrawRecord& record : dc.RecordsOf(plat::DrawOp::Line)) {
            if (record.pen.lopnColor == colour) lines.push_back(record);
        }
        return lines;
    }
    // The item is used without a null check, so the default items must have been loaded by
    // SetUpTestSuite.
    static COLORREF Colour(int id) { return CChartPainter::FindColorItem(id)->GetColor(); }
};

// Bars within the scale grow from the middle row by it; a market whose
// differences run far beyond it has the tallest bar reach half way to the
// edge, the others in proportion, rather than every bar filling the half.
TEST_F(IndexTrendDrawTest, LeadBarsGrowFromTheMiddleRowAndStayWellInsideTheDrawingArea) {
    series.leadBars[0] = 50;
    series.leadBars[1] = -50;
    series.leadBars[2] = 20;
    Update(3, 0, {kFigureBase, kFigureBase + 100, kFigureBase}, true);
    const CRect area = figure->GetPainter()->GetDrawArea();
    const int middle = area.top + area.Height() / 2;
    std::vector<plat::DrawRecord> rises = LinesIn(Colour(9));
    ASSERT_EQ(rises.size(), 2u);
    EXPECT_EQ(rises[0].points[0].y, middle);
    // A difference of 100 would fill half the area, so 20 takes 20/200 of the full height,
    // rounded, plus one pixel. An area 200 pixels high would give 20 + 1 = 21.
    EXPECT_EQ(rises[1].points[1].y, middle - (static_cast<int>(area.Height() * 20 / 200.0 + 0.5) + 1));
    ASSERT_EQ(LinesIn(Colour(10)).size(), 1u);

    // No update follows: the bar scale is worked out while drawing, from the values then in the
    // series.
    series.leadBars[0] = 600;
    series.leadBars[1] = -600;
    series.leadBars[2] = 150;
    rises = LinesIn(Colour(9));
    ASSERT_EQ(rises.size(), 2u);
    const int tallest = middle - rises[0].points[1].y;
    EXPECT_NEAR(tallest, area.Height() / 4, 2) << "half way to the top";
    // 150 is a quarter of 600, so its bar is a quarter of the tallest. The tolerance of 2 pixels
    // takes up rounding.
    EXPECT_NEAR(middle - rises[1].points[1].y, tallest / 4, 2);
    const std::vector<plat::DrawRecord> falls = LinesIn(Colour(10));
    ASSERT_EQ(falls.size(), 1u);
    EXPECT_NEAR(falls[0].points[1].y - middle, area.Height() / 4, 2);
}

TEST_F(IndexTrendDrawTest, WithoutTheLeadFlagNeitherTheAverageNorTheLeadBarsAreDrawn) {
    series.leadBars[0] = 200;
    series.averages[1] = kFigureBase + 100;
    // Both lead series hold values that would show, so the missing flag alone keeps them from
    // being drawn.
    Update(3, 0, {kFigureBase, kFigureBase + 100, kFigureBase});
    EXPECT_TRUE(LinesIn(Colour(9)).empty());
    EXPECT_TRUE(LinesIn(Colour(32)).empty());
}

// The region may renew its series at any time: the figure draws what the
// series holds now, never past it.
TEST_F(IndexTrendDrawTest, AFigureDrawsTheSeriesItWasGivenAfterItShrinks) {
    series.leadBars[0] = 200;
    series.leadBars[1] = 200;
    Update(3, 0, {kFigureBase, kFigureBase + 100, kFigureBase}, true);
    // The last update still says three minutes. Shrinking the storage as well means that a data
    // pointer or length kept from that update would no longer match the vector.
    series.leadBars.resize(1);
    series.leadBars.shrink_to_fit();
    series.averages.clear();
    series.averages.shrink_to_fit();
    // One lead bar is left in the series, so one is drawn; the emptied averages give no line at
    // all.
    EXPECT_EQ(LinesIn(Colour(9)).size(), 1u);
    EXPECT_TRUE(LinesIn(Colour(32)).empty());
}

}  // namespace
