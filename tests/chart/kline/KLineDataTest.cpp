#include <gtest/gtest.h>

#include <vector>

#include "chart/kline/BarsUpdate.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/KLineDataBlock.h"
#include "formula/FormulaMarkers.h"
#include "tests/chart/kline/KLineDataFixture.h"

namespace klinetest {
namespace {

constexpr std::uint16_t kPushed = kPacketCodeList;

using KLineDataTest = KLineDataFixture;

TEST_F(KLineDataTest, ScrollingClampsTheFirstBarToTheBars) {
    KLineFigure& figure = MakeFigure();
    MakeBars(60);
    FeedAll(figure);
    struct Case {
        int first, shown;
    };
    for (const Case c : {Case{-5, 0}, Case{3, 3}, Case{1000, 59}}) {
        figure.ScrollTo(&view, c.first);
        EXPECT_EQ(figure.GetFirstBar(), c.shown) << "ScrollTo " << c.first;
    }
    EXPECT_EQ(view.UpdatesOf(&figure).back(), figure.GetRect()) << "the whole figure is repainted";

    // A figure on no view does not scroll.
    KLineFigure lone(CRect(0, 0, 400, 200), CRect(), 0, 4);
    lone.ScrollTo(nullptr, 5);
    EXPECT_EQ(lone.GetFirstBar(), 0);
}

TEST_F(KLineDataTest, ACompleteDataSetShowsTheNewestBarsUnlessATemplateAsksForAReachableFirstBar) {
    KLineFigure& figure = MakeFigure();
    MakeBars(200);
    FeedAll(figure);
    const int shown = figure.GetShownCount();
    ASSERT_GT(shown, 10);
    ASSERT_LT(shown, 190);
    EXPECT_EQ(figure.GetFirstBar(), 200 - shown);

    struct Case {
        int templateFirst, expected;
    };
    for (const Case c : {Case{7, 7}, Case{200 - shown, 200 - shown}, Case{201 - shown, 200 - shown}}) {
        figure.SetFirstBar(c.templateFirst);
        KLineFigure follower(CRect(0, 0, 400, 200), CRect(), "KLINE", 4, &figure, nullptr);
        follower.SetView(&view);
        FeedAll(follower);
        EXPECT_EQ(follower.GetFirstBar(), c.expected) << "template's first bar " << c.templateFirst;
    }
}

TEST_F(KLineDataTest, APushedQuoteOnlyEverWidensTheAxis) {
    KLineFigure& figure = MakeFigure();
    MakeBars(40);
    FeedAll(figure);
    ASSERT_LT(figure.Min(), figure.Max());
    // An axis somewhat wider than the bars.
    const double max = figure.Max() + 1000.5;
    const double min = figure.Min() - 1000.5;
    figure.SetRange(min, max);

    // A last bar inside the range leaves it exactly as it was.
    block.working.back().close = block.working.back().close - 500;
    Feed(figure, block.working, kPushed, 40, 39);
    EXPECT_EQ(figure.Max(), max);
    EXPECT_EQ(figure.Min(), min);
    EXPECT_NE(figure.GetUpdateRect(), figure.GetRect()) << "only the newest bars are repainted";

    // A last bar above it widens the axis and repaints the whole figure.
    block.working.back().high = static_cast<int>(max + 50000);
    Feed(figure, block.working, kPushed, 40, 39);
    EXPECT_GE(figure.Max(), max + 50000 - 1);
    EXPECT_LE(figure.Min(), min);
    EXPECT_EQ(figure.GetUpdateRect(), figure.GetRect());
}

TEST_F(KLineDataTest, APushedBarFollowsTheNewestBarsButNotABrowsedWindow) {
    KLineFigure& figure = MakeFigure();
    const int shown = figure.GetShownCount();
    MakeBars(shown + 20);
    FeedAll(figure);
    const int count = block.GetBarCount();
    ASSERT_EQ(figure.GetFirstBar(), count - shown);

    // Appending while the newest bars are shown keeps the last bar shown.
    block.working.push_back(DayBar(count, 20));
    Feed(figure, block.working, kPushed, count + 1, count);
    EXPECT_EQ(figure.GetFirstBar(), count + 1 - shown);

    // Browsing the oldest bars: a quote for the last bar, far beyond,
    // moves nothing and repaints nothing.
    figure.ScrollTo(&view, 0);
    figure.SetRange(figure.Min() - 1000.5, figure.Max() + 1000.5);
    block.working.back().close += 100;
    Feed(figure, block.working, kPushed, count + 1, count);
    EXPECT_EQ(figure.GetFirstBar(), 0);
    EXPECT_TRUE(figure.GetUpdateRect().IsRectEmpty());
}

TEST_F(KLineDataTest, EmptyRecordsAreIgnoredAndACursorBeyondTheBarsIsDropped) {
    KLineFigure& figure = MakeFigure();
    MakeBars(40);
    FeedAll(figure);
    figure.SetCursorBar(35, nullptr, nullptr);
    Feed(figure, block.working, 0, 0, 0);
    EXPECT_EQ(figure.GetBarCount(), 40);
    EXPECT_EQ(figure.GetCursorBar(), 35);

    Feed(figure, block.working, 0, 30, 0);
    EXPECT_EQ(figure.GetBarCount(), 30);
    EXPECT_EQ(figure.GetCursorBar(), -1);
}

// The figure keeps a view of its bars, not a pointer into them: while
// the vector it was given holds fewer than it counts it reads none, and
// it follows the vector wherever the vector moves.
TEST_F(KLineDataTest, TheFigureReadsItsBarsOnlyWhileTheirVectorHoldsThem) {
    KLineFigure& figure = MakeFigure();
    MakeBars(40);
    FeedAll(figure);
    ASSERT_EQ(figure.GetBars(), block.working.data());
    block.working.resize(10);
    block.working.shrink_to_fit();
    EXPECT_EQ(figure.GetBars(), nullptr);
    double low = 1;
    EXPECT_EQ(figure.GetHighLow(0, 40, 0, &low), 0);
    EXPECT_EQ(low, 0);
    MakeBars(40);
    EXPECT_EQ(figure.GetBars(), block.working.data());
    EXPECT_EQ(figure.GetHighLow(0, 40, 0, &low), 41000);
    EXPECT_EQ(low, 8000);
}

TEST_F(KLineDataTest, TheCursorBarIsScrolledIntoView) {
    KLineFigure& figure = MakeFigure();
    const int shown = figure.GetShownCount();
    MakeBars(shown * 3);
    FeedAll(figure);
    struct Case {
        int first, cursor, expectedFirst;
    };
    const Case cases[] = {
        {shown, -1, shown},                         // no cursor, no scroll
        {shown, shown + 2, shown},                  // already shown
        {shown, 3, 3},                              // before the window
        {shown, 2 * shown + 4, shown + 5},          // after the window: it becomes the last bar shown
    };
    for (const Case& c : cases) {
        figure.ScrollTo(&view, c.first);
        figure.SetCursorBar(c.cursor, &view, nullptr);
        EXPECT_EQ(figure.GetCursorBar(), c.cursor);
        EXPECT_EQ(figure.GetFirstBar(), c.expectedFirst) << "cursor " << c.cursor;
    }
}

TEST_F(KLineDataTest, TheNiceSpanTruncatesTheRangeToWholeUnits) {
    KLineFigure& figure = MakeFigure();
    figure.SetRows(3);
    figure.SetRange(10.6, 20.3);
    figure.ApplyNiceSpan();
    EXPECT_DOUBLE_EQ(figure.Max(), 19.6);
    EXPECT_DOUBLE_EQ(figure.Min(), 10.6);
    EXPECT_DOUBLE_EQ(figure.ValuePerRow(), 3.0);

    // No range yet: left alone rather than overflowing.
    figure.SetRange(kFormulaInvalid, kFormulaLowStart);
    figure.ApplyNiceSpan();
    EXPECT_EQ(figure.Max(), kFormulaLowStart);
}

}  // namespace
}  // namespace klinetest
