/*
 * Feeds complete answers and single push records straight into the minute series, without a region
 * or a view, and checks the arrays it keeps. An answer sets minutes from 0 on and turns cumulative
 * volumes into volumes per minute; a push then changes a filled minute or extends the series,
 * going by the last cumulative volume. Pushes are refused until an answer has come.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/trend/CCutMajorIndexTrend.h"
#include "chart/trend/CCutMajorIndexTrendSeries.h"
#include "tests/chart/trend/IndexTrendPackets.h"

namespace {

using indextrendtest::AnswerPoint;
using indextrendtest::AnswerSpec;
using indextrendtest::BuildAnswer;
using indextrendtest::BuildRecord;
using indextrendtest::Reader;
using indextrendtest::PushRecord;
using Passed = CCutMajorIndexTrendSeries::PassedValues;

// The previous close handed to the calls; ratios are in ten-thousandths of it, so 50 means 2000000
// + 10000 = 2010000.
constexpr std::int32_t kSeriesClose = 2000000;

std::vector<std::int32_t> SeriesPrices(const CCutMajorIndexTrendSeries& series, int count) {
    std::vector<std::int32_t> prices;
    for (int i = 0; i < count; ++i) prices.push_back(indextrendtest::PriceOf(series.PointAt(i)));
    return prices;
}

std::vector<std::int32_t> SeriesValues(const std::int32_t* values, int count) { return {values, values + count}; }

class IndexTrendSeriesTest : public ::testing::Test {
protected:
    void SetUp() override { series.SetPointCount(241); }

    // Minutes 0..2 filled: 2000100, 2000200, 2000300 with volumes 10 each.
    void FillThree() {
        AnswerSpec spec;
        spec.points = {{2000100, 10}, {2000200, 20}, {2000300, 30}};
        // The string has a name so that it outlives the reader, which is given only its data
        // pointer and size.
        const std::string answer = BuildAnswer(spec);
        ASSERT_TRUE(series.ApplyIntradayAnswer(Reader(answer), kSeriesClose, &passed));
    }

    bool Push(const PushRecord& record, int* firstChanged) {
        const std::string bytes = BuildRecord(record);
        return series.ApplyPush(Reader(bytes), kSeriesClose, &passed, firstChanged);
    }

    CCutMajorIndexTrendSeries series;
    Passed passed;
};

TEST_F(IndexTrendSeriesTest, AnIntradayAnswerFillsTheMinutesAndCopiesTheMinuteBeforeWhereNothingTraded) {
    AnswerSpec spec;
    spec.first = 1999000;
    spec.above = 7;
    spec.below = 8;
    // Minute 0 without value or volume takes the first value; minute 2
    // copies minute 1; minute 3's cumulative volume went down.
    spec.points = {{0, 0}, {2000500, 100}, {0, 0}, {2000400, 90}, {2000600, 150}};
    const std::string answer = BuildAnswer(spec);
    ASSERT_TRUE(series.ApplyIntradayAnswer(Reader(answer), kSeriesClose, &passed));
    EXPECT_EQ(series.GetFilledCount(), 5);
    EXPECT_EQ(SeriesPrices(series, 5), (std::vector<std::int32_t>{1999000, 2000500, 2000500, 2000400, 2000600}));
    // Volumes are differences of the cumulative values. The drop from 100 to 90 gives 0, and 90
    // then is the new base: 150 - 90 = 60. A push treats a drop differently and keeps the higher
    // base.
    EXPECT_EQ(SeriesValues(series.Volumes(), 5), (std::vector<std::int32_t>{0, 100, 0, 0, 60}));
    EXPECT_EQ(passed.above, 7);
    EXPECT_EQ(passed.below, 8);
    EXPECT_FALSE(series.HasLeadSeries());

    // Without a positive first value minute 0 takes the previous close.
    spec.first = 0;
    const std::string second = BuildAnswer(spec);
    ASSERT_TRUE(series.ApplyIntradayAnswer(Reader(second), kSeriesClose, &passed));
    EXPECT_EQ(indextrendtest::PriceOf(series.PointAt(0)), kSeriesClose);
}

// The smallest limit wins: 300 claimed with two points in the packet fills 2 minutes, and the same
// packet in a day of one minute fills 1. A refused packet leaves the earlier count in place.
TEST_F(IndexTrendSeriesTest, TheAnswersCountIsBoundByThePacketAndTheDay) {
    AnswerSpec spec;
    spec.points = {{2000100, 10}, {2000200, 20}};
    spec.claimed = 300;
    std::string answer = BuildAnswer(spec);
    ASSERT_TRUE(series.ApplyIntradayAnswer(Reader(answer), kSeriesClose, &passed));
    EXPECT_EQ(series.GetFilledCount(), 2);

    series.SetPointCount(1);
    ASSERT_TRUE(series.ApplyIntradayAnswer(Reader(answer), kSeriesClose, &passed));
    EXPECT_EQ(series.GetFilledCount(), 1);

    // Too short for its fixed fields: nothing changes.
    answer.resize(99);
    EXPECT_FALSE(series.ApplyIntradayAnswer(Reader(answer), kSeriesClose, &passed));
    EXPECT_EQ(series.GetFilledCount(), 1);
}

// The average is the close moved by the ratio: 50 gives 2010000, and -25 gives 2000000 - 5000 =
// 1995000. A lead bar is rises less falls: 300 - 120 = 180 at point 3 and 0 - 40 = -40 at point 4.
TEST_F(IndexTrendSeriesTest, ALeadAnswerFillsTheAverageFromTheRatiosAndTheLeadBars) {
    AnswerSpec spec;
    spec.type = 0x0702;
    for (int i = 0; i < 8; ++i) spec.points.push_back({2000000 + i, 10u * (i + 1), 0, 0, 0});
    spec.points[1].ratio = 50;
    spec.points[6].ratio = -25;
    spec.points[3].rises = 300;
    spec.points[3].falls = 120;
    spec.points[4].falls = 40;
    const std::string answer = BuildAnswer(spec);
    ASSERT_TRUE(series.ApplyLeadAnswer(Reader(answer), kSeriesClose, &passed));
    ASSERT_TRUE(series.HasLeadSeries());
    // Point 0 without a ratio is the previous close; a ratio of 0 repeats
    // the one before (point 7 takes point 6's).
    EXPECT_EQ(SeriesValues(series.AverageLine(), 8),
              (std::vector<std::int32_t>{kSeriesClose, 2010000, 2010000, 2010000, 2010000, 2010000, 1995000, 1995000}));
    EXPECT_EQ(SeriesValues(series.LeadBars(), 5), (std::vector<std::int32_t>{0, 0, 0, 180, -40}));
    EXPECT_EQ(series.Volumes()[7], 10);
}

// Minutes 3 and 4 take over the whole slot of minute 2, flags and value included, but no volume:
// the growth of 45 - 30 = 15 goes to minute 5 alone. firstChanged is 2, the last minute filled
// before the push, from which the gap is copied.
TEST_F(IndexTrendSeriesTest, APushPastTheFilledMinutesFillsTheGapFromTheLastMinute) {
    FillThree();
    series.PointAt(2).flags = TrendPoint::kHasInfo;
    series.PointAt(2).value = 77;
    int firstChanged = -9;
    ASSERT_TRUE(Push({.minute = 5, .latest = 2000900, .cumulative = 45}, &firstChanged));
    EXPECT_EQ(firstChanged, 2);
    EXPECT_EQ(series.GetFilledCount(), 6);
    for (int minute : {3, 4}) {
        EXPECT_EQ(indextrendtest::PriceOf(series.PointAt(minute)), 2000300);
        EXPECT_EQ(indextrendtest::FlagsOf(series.PointAt(minute)), TrendPoint::kHasInfo);
        EXPECT_EQ(indextrendtest::ValueOf(series.PointAt(minute)), 77);
    }
    EXPECT_EQ(indextrendtest::PriceOf(series.PointAt(5)), 2000900);
    EXPECT_EQ(SeriesValues(series.Volumes(), 6), (std::vector<std::int32_t>{10, 10, 10, 0, 0, 15}));
}

// The growth since the last cumulative volume, 34 - 30 = 4, is added to the 10 already in minute
// 1, giving 14. The price is replaced and the filled count stays at 3.
TEST_F(IndexTrendSeriesTest, APushForAFilledMinuteAddsItsVolumeThere) {
    FillThree();
    int firstChanged = 0;
    ASSERT_TRUE(Push({.minute = 1, .above = 3, .below = 4, .latest = 2000250, .cumulative = 34}, &firstChanged));
    EXPECT_EQ(indextrendtest::PriceOf(series.PointAt(1)), 2000250);
    EXPECT_EQ(series.Volumes()[1], 14);
    EXPECT_EQ(series.GetFilledCount(), 3);
    EXPECT_EQ(firstChanged, 2);
    EXPECT_EQ(passed.above, 3);
    EXPECT_EQ(passed.below, 4);
}

// 25 is below the 30 reached, so minute 2 keeps its 10, and 28 opens minute 3 with no volume. Only
// 36 exceeds the 30 and gives minute 3 its 6.
TEST_F(IndexTrendSeriesTest, ACumulativeVolumeBelowTheLastGivesNoVolume) {
    FillThree();
    int firstChanged = 0;
    ASSERT_TRUE(Push({.minute = 2, .latest = 2000310, .cumulative = 25}, &firstChanged));
    EXPECT_EQ(series.Volumes()[2], 10);
    ASSERT_TRUE(Push({.minute = 3, .latest = 2000320, .cumulative = 28}, &firstChanged));
    EXPECT_EQ(series.Volumes()[3], 0);
    // The last cumulative volume stayed at 30.
    ASSERT_TRUE(Push({.minute = 3, .latest = 2000330, .cumulative = 36}, &firstChanged));
    EXPECT_EQ(series.Volumes()[3], 6);
}

// The minutes of the day run from 0 to 240, so 241 is the first one past the end.
TEST_F(IndexTrendSeriesTest, PushesBeforeTheFirstAnswerOrPastTheDayAreIgnored) {
    int firstChanged = 0;
    EXPECT_FALSE(Push({.minute = 0, .latest = 2000100, .cumulative = 5}, &firstChanged));
    FillThree();
    EXPECT_FALSE(Push({.minute = 241, .latest = 2000100, .cumulative = 50}, &firstChanged));
    EXPECT_EQ(series.GetFilledCount(), 3);
}

// Ratios 10 and 20 give averages of 2002000 and 2004000. Minute 4 gets 9 - 2 = 7 as its lead bar.
// The last push goes to a filled minute and replaces its average: -10 gives 1998000.
TEST_F(IndexTrendSeriesTest, PushesKeepTheLeadSeriesOnceALeadAnswerMadeThem) {
    AnswerSpec spec;
    spec.type = 0x0702;
    spec.points = {{2000100, 10, 10}, {2000200, 20, 20}};
    const std::string answer = BuildAnswer(spec);
    ASSERT_TRUE(series.ApplyLeadAnswer(Reader(answer), kSeriesClose, &passed));
    int firstChanged = 0;
    ASSERT_TRUE(Push({.minute = 4, .latest = 2000500, .cumulative = 40, .rises = 9, .falls = 2}, &firstChanged));
    // The gap repeats the average and has no lead bars; without a ratio
    // the new minute keeps the average before it.
    EXPECT_EQ(SeriesValues(series.AverageLine(), 5), (std::vector<std::int32_t>{2002000, 2004000, 2004000, 2004000, 2004000}));
    EXPECT_EQ(SeriesValues(series.LeadBars(), 5), (std::vector<std::int32_t>{0, 0, 0, 0, 7}));
    ASSERT_TRUE(Push({.minute = 1, .latest = 2000210, .cumulative = 41, .ratio = -10}, &firstChanged));
    EXPECT_EQ(series.AverageLine()[1], 1998000);
}

}  // namespace
