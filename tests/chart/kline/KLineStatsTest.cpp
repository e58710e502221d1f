/*
 * The figures derived from the bars are checked here: extremes, percent range, rising or falling,
 * and the sums over an interval. Each test writes prices straight into the fixture's working bars,
 * and the figure reads those same bars, so a change made after SetBars counts in the next call.
 * Prices are in thousandths, and a bar without a valid date is left out of every extreme and sum
 * tested.
 */
#include <gtest/gtest.h>

#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisKLine.h"
#include "chart/kline/IntervalStats.h"
#include "chart/kline/KLineDataBlock.h"
#include "formula/FormulaMarkers.h"
#include "formula/ValuePoint.h"
#include "tests/chart/kline/KLineDataFixture.h"

namespace klinetest {
namespace {

using KLineStatsTest = KLineDataFixture;

TEST_F(KLineStatsTest, ExtremesAndThePercentRangeSkipBarsWithoutADate) {
    KLineFigure& figure = MakeBareFigure();
    MakeBars(3);
    // Bar 0 stays in the array and keeps its index, so the first bar that counts is bar 1, whose
    // open becomes the first visible open.
    block.working[0].time = 0x7FFFFFFF;  // not a bar
    block.working[1].open = 10000;
    block.working[1].high = 12000;
    block.working[1].low = 9000;
    block.working[2].high = 11000;
    block.working[2].low = 9500;
    figure.SetBars(block.working);
    ASSERT_EQ(figure.GetFirstBar(), 0);
    EXPECT_EQ(figure.GetFirstVisibleOpen(), 10000.0);
    // Starts at a value no price has, so the checks show that the call wrote it.
    double low = -1;
    // The end is exclusive: 0 to 3 covers bars 0, 1 and 2, while 0 to 1 below covers only the bar
    // without a date.
    EXPECT_EQ(figure.GetHighLow(0, 3, 0, &low), 12000.0);
    EXPECT_EQ(low, 9000.0);
    EXPECT_EQ(figure.GetHighLow(0, 1, 0, &low), 0.0) << "no valid bar";
    EXPECT_EQ(low, 0.0);

    ValuePoint highest;
    ValuePoint lowest;
    CTechAnalysisKLine::MarkerBlock marks;
    // An old mark, to show that the call resets it to -1.
    marks.marks[1] = 7;
    figure.GetRangeStats(0, 3, &highest, &lowest, &marks);
    EXPECT_EQ(highest.index, 1);
    EXPECT_EQ(highest.value.value, 12000.0);
    EXPECT_EQ(lowest.index, 1);
    EXPECT_EQ(marks.value, 1001.0 + 1002) << "the volume of the two valid bars";
    EXPECT_EQ(marks.marks[1], -1);

    double maxPercent = 0;
    double minPercent = 0;
    EXPECT_EQ(figure.GetPercentRange(&maxPercent, &minPercent), 1);
    // Against the first open of 10000: 12000 is 20% above it and 9000 is 10% below.
    EXPECT_DOUBLE_EQ(maxPercent, 20.0);
    EXPECT_DOUBLE_EQ(minPercent, -10.0);

    // The percentages divide by the first open, so an open of 0 has to be refused, with both
    // results set to 0.
    block.working[1].open = 0;
    EXPECT_EQ(figure.GetPercentRange(&maxPercent, &minPercent), 0) << "a first open of 0";
    EXPECT_EQ(maxPercent, 0.0);
    EXPECT_EQ(minPercent, 0.0);

    KLineFigure empty(CRect(0, 0, 400, 200), CRect(), 0, 4);
    EXPECT_EQ(empty.GetFirstVisibleOpen(), kFormulaInvalid);
}

TEST_F(KLineStatsTest, ABarRisesWithItsCloseOrOnAnUnchangedCloseAgainstThePreviousOne) {
    KLineFigure& figure = MakeBareFigure();
    EXPECT_EQ(figure.IsUpBar(0), 0) << "no data block";
    block.working = {DayBar(0, 10), DayBar(1, 10), DayBar(2, 10), DayBar(3, 10), DayBar(4, 10)};
    block.working[0].open = block.working[0].close;         // first bar, flat: up
    block.working[1].open = block.working[1].close + 1000;  // falling
    block.working[2].open = block.working[2].close;         // flat at the previous close: up
    // The close becomes 9500 with the open moved to it: a flat bar is then judged by the previous
    // close of 10000.
    block.working[3].close -= 500;                          // flat below the previous close: down
    block.working[3].open = block.working[3].close;
    figure.SetDataBlock(&block);
    const int expected[] = {1, 0, 1, 0, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(figure.IsUpBar(i), expected[i]) << "bar " << i;
    // An index outside the bars answers 0, which a caller cannot tell from a falling bar.
    EXPECT_EQ(figure.IsUpBar(5), 0);
    EXPECT_EQ(figure.IsUpBar(-1), 0);
}

TEST_F(KLineStatsTest, IntervalStatisticsCoverTheBarsOfTheDatesOrOfTheSelection) {
    KLineFigure& figure = MakeBareFigure();
    MakeBars(10);
    figure.SetDataBlock(&block);
    block.stock.SetCode("600000");
    figure.SetBars(block.working);

    IntervalStats stats;
    stats.from = block.working[2].time;
    stats.to = block.working[4].time;
    ASSERT_EQ(figure.GetIntervalStats(&stats), 1);
    EXPECT_EQ(stats.count, 3);
    EXPECT_EQ(stats.stock, block.stock);
    EXPECT_EQ(stats.firstOpen, block.working[2].open);
    // The bars rise steadily, so the highest price is in the last bar of the interval and the
    // lowest in its first.
    EXPECT_EQ(stats.highest, block.working[4].high);
    EXPECT_EQ(stats.lowest, block.working[2].low);
    EXPECT_EQ(stats.lastClose, block.working[4].close);
    // The reference is the close of the bar just before the interval, here bar 1.
    EXPECT_EQ(stats.referencePrice, block.working[1].close);
    EXPECT_EQ(stats.volumeSum, 1002.0 + 1003 + 1004);
    EXPECT_EQ(stats.closeSum, 12000.0 + 13000 + 14000);
    EXPECT_NE(stats.highestTime, 0);

    // A key after the last bar takes the last bar; a key before 1990 is
    // replaced by its bar's; the first bar's reference is its own open.
    stats = IntervalStats();
    stats.from = 1;
    stats.to = 20991231;
    ASSERT_EQ(figure.GetIntervalStats(&stats), 1);
    EXPECT_EQ(stats.from, block.working[0].time);
    EXPECT_EQ(stats.count, 10);
    EXPECT_EQ(stats.referencePrice, block.working[0].open);

    stats = IntervalStats();
    stats.from = block.working[5].time;
    stats.to = block.working[4].time;
    EXPECT_EQ(figure.GetIntervalStats(&stats), 0) << "from after to";

    // The selection: three bars before the bar 2 after its end mark.
    figure.SetSelection(3.0F, 4.0F);
    // With from and to left at their defaults the selection gives the range: the end mark 4 plus 2
    // is the exclusive end 6, less a count of 3 gives bars 3, 4 and 5.
    stats = IntervalStats();
    ASSERT_EQ(figure.GetIntervalStats(&stats), 1);
    EXPECT_EQ(stats.count, 3);
    EXPECT_EQ(stats.firstOpen, block.working[3].open);
    EXPECT_EQ(stats.from, block.working[3].time);
    EXPECT_EQ(stats.to, block.working[5].time);

    figure.SetSelection(3.0F, 40.0F);
    stats = IntervalStats();
    EXPECT_EQ(figure.GetIntervalStats(&stats), 0) << "a selection beyond the bars shown";
}

}  // namespace
}  // namespace klinetest
