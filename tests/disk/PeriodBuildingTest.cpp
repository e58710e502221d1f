/*
 * Checks how day and minute bars are cut into groups and merged into longer bars. GroupSizes looks
 * at the cutting alone, through the shared CTradeSessionMinutes, while Roll goes through
 * BuildPeriodKLines, which also merges and leaves its result in a shared roll buffer.
 * BuildWeeksAndMonths is held to the results of two separate rolls. StockServerFlags is global and
 * turns rolling into plain copying, so a test that sets it must put it back to 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "comm/MarketTables.h"
#include "comm/ServerFlags.h"
#include "disk/files/CTradeSessionMinutes.h"
#include "disk/files/PeriodBuilding.h"
#include "foundation/DateTime.h"
#include "tests/disk/DiskFixtures.h"

namespace periodbuilding_test {

using disktest::Bar;

const StockCode kStock = disktest::Code(0x1101, "600000");

// Returns a copy, since the next roll into buffer A overwrites the array behind the pointer. A
// refused roll, which gives null, comes back as an empty array.
KLineArray Roll(const KLineArray& bars, WORD kind, int period, const StockCode& code = kStock) {
    const BarRequestSpec barQuery = disktest::BarQuery(kind, period, code);
    const KLineArray* rolled = BuildPeriodKLines(bars.data(), static_cast<int>(bars.size()), &barQuery, kRollBufferA);
    return rolled != nullptr ? *rolled : KLineArray{};
}

// Each bar's base price is 100 plus its index, so a merged price tells which bar it came from. A
// bar opens at its base, closes at base + 1, and has its high at base + 2 and its low at base - 1.
KLineArray Bars(const std::vector<std::int32_t>& times) {
    KLineArray bars;
    for (std::int32_t time : times) bars.push_back(Bar(time, 100 + static_cast<int>(bars.size())));
    return bars;
}

// A minute bar time of 2012-05-14: beyond 31 bits, stored as it wraps.
std::int32_t MinuteTime(int hhmm, int monthDay = 514) {
    // The year counts from 1990, so 2012 is 22. For 09:35 the sum is 2205140935, which is above
    // 2147483647 and is stored as -2089826361. The arithmetic is unsigned so that it does not
    // overflow a signed int on the way.
    return static_cast<std::int32_t>((22u * 10000u + static_cast<unsigned>(monthDay)) * 10000u +
                                     static_cast<unsigned>(hhmm));
}

// Minute bars of one day at the clock times.
KLineArray MinuteBars(const std::vector<int>& hhmm) {
    std::vector<std::int32_t> times;
    for (int t : hhmm) times.push_back(MinuteTime(t));
    return Bars(times);
}

// Gives the number of bars in each group without merging them, so a wrong boundary shows up apart
// from a wrong sum. Begin must come first: the instance is shared and would otherwise still hold
// the bars of an earlier call.
std::vector<int> GroupSizes(const KLineArray& bars, WORD kind, int period, const StockCode& code = kStock) {
    const BarRequestSpec barQuery = disktest::BarQuery(kind, period, code);
    CTradeSessionMinutes& sessions = CTradeSessionMinutes::Instance();
    sessions.Begin(bars.data(), static_cast<int>(bars.size()), barQuery);
    std::vector<int> sizes;
    while (sessions.HasMore()) sizes.push_back(sessions.TakeGroup());
    return sizes;
}

// A market whose sub-market 1 trades 21:00-24:00 and 00:00-02:30, then
// 09:00-11:30.
void RegisterNightMarket(WORD type) {
    auto table = std::make_unique<CMarketTable>(type);
    table->marketImage.header.marketType = type;
    table->marketImage.header.subMarketCount = 2;
    for (int i = 0; i < 2; ++i) {
        SubMarketRecord& market = table->marketImage.subMarkets[i];
        market.subMarketType = static_cast<WORD>(type | i);
        // Periods are minutes after midnight, listed in trading order rather than clock order.
        // They last 180, 150 and 150 minutes, so elapsed time reaches 180 at midnight, 330 at
        // 02:30 and 360 at 09:30.
        market.tradingPeriods[0] = {1260, 1440};
        market.tradingPeriods[1] = {0, 150};
        market.tradingPeriods[2] = {540, 690};
    }
    RegisterMarketTable(std::move(table));
}

}  // namespace periodbuilding_test

using disktest::Bar;
using periodbuilding_test::Bars;
using periodbuilding_test::GroupSizes;
using periodbuilding_test::MinuteBars;
using periodbuilding_test::Roll;

class PeriodBuildingTest : public disktest::DiskTest {};

TEST_F(PeriodBuildingTest, WeeksEndOnSunday) {
    // Monday 14 May 2012 to Friday 18 May, then Monday 21 May.
    const KLineArray bars = Bars({20120514, 20120515, 20120516, 20120517, 20120518, 20120521});
    // The first five bars have bases 100 to 104. Their week opens at 100, closes at 104 + 1, peaks
    // at 104 + 2 and bottoms at 100 - 1. Volumes of 10 and amounts of 30 add up to 50 and 150, and
    // the time and extra value are those of the last bar.
    const KLineArray weeks = Roll(bars, kBarKindDay, 7);
    ASSERT_EQ(disktest::Times(weeks), (std::vector<std::int32_t>{20120518, 20120521}));
    EXPECT_EQ(weeks[0].open, 100);
    EXPECT_EQ(weeks[0].close, 105);
    EXPECT_EQ(weeks[0].high, 106);
    EXPECT_EQ(weeks[0].low, 99);
    EXPECT_EQ(weeks[0].volume, 50u);
    EXPECT_EQ(weeks[0].amount, 150);
    EXPECT_EQ(weeks[0].extra, bars[4].extra);
    EXPECT_EQ(weeks[1].open, 105);

    struct Case {
        std::vector<std::int32_t> times;
        std::vector<int> sizes;
    } cases[] = {
        {{20120520, 20120521}, {1, 1}},            // a Sunday is a week's last day
        {{20120519, 20120520, 20120521}, {2, 1}},  // Saturday and Sunday
        {{20120514, 20120521}, {1, 1}},            // a week apart
        {{20120514, 20120532, 20120515}, {1, 1, 1}},  // an impossible date breaks the week
        {{20121231, 20130104, 20130107}, {2, 1}},  // across a year
        {{20120430, 20120501, 20120506, 20120507}, {3, 1}},  // across a month
        {{20120430, 20120431, 20120501}, {1, 1, 1}},  // a day past the month's end
        {{20121231, 20121232, 20130101}, {1, 1, 1}},  // a day past the year's end
        {{20121231, 20121301, 20130101}, {1, 1, 1}},  // a month past the year's end
        {{20120531, 20120600, 20120601}, {1, 1, 1}},  // day zero
        {{20120427, 20120501}, {1, 1}},            // a month's end after a gap
        {{99991231, 100000101}, {1, 1}},           // past 9999
        {std::vector<std::int32_t>(9, 20120514), {7, 2}},  // at most seven bars
        {{20120227, 20120229, 20120302, 20120305}, {3, 1}},  // across a leap day
        {{18991231, 19000101}, {1, 1}},            // outside 1900-9999
        {{20120518, 20120516}, {1, 1}},            // out of order
    };
    // A bar whose date is impossible forms a group of its own, and the bars on either side of it
    // do not join across it.
    for (const auto& c : cases) EXPECT_EQ(GroupSizes(Bars(c.times), kBarKindDay, 7), c.sizes) << c.times[0];
}

TEST_F(PeriodBuildingTest, MonthsAndFixedRuns) {
    EXPECT_EQ(disktest::Times(Roll(Bars({20120427, 20120502}), kBarKindDay, 30)),
              (std::vector<std::int32_t>{20120427, 20120502}));
    EXPECT_EQ(GroupSizes(Bars({20120402, 20120427, 20120430, 20120502}), kBarKindDay, 30),
              (std::vector<int>{3, 1}));
    // The same month of another year is another bar.
    EXPECT_EQ(GroupSizes(Bars({20110520, 20120510}), kBarKindDay, 30), (std::vector<int>{1, 1}));
    // Months of times that are no dates follow the truncating division by 100.
    EXPECT_EQ(GroupSizes(Bars({-150, -120, -99, 0, 99, 100}), kBarKindDay, 30), (std::vector<int>{2, 3, 1}));
    // The months at the ends of the time range join neither each other nor a time at the other end.
    constexpr std::int32_t kFirst = std::numeric_limits<std::int32_t>::min();
    // Both ends divide by 100 to months of their own: 2147483647 and 2147483600 give 21474836,
    // while the minimum and the minimum + 40 give -21474836. The last time of kLast's month would
    // be 2147483699, which does not fit in 32 bits, so a month's bounds cannot simply be computed
    // in that type.
    constexpr std::int32_t kLast = std::numeric_limits<std::int32_t>::max();
    // Only the second and third bars are neighbours of the same month. The fourth shares its month
    // with the first, but a group takes consecutive bars only.
    const KLineArray ends = Bars({kLast, kFirst, kFirst + 40, 2147483600, kFirst});
    EXPECT_EQ(GroupSizes(ends, kBarKindDay, 30), (std::vector<int>{1, 2, 1, 1}));
    EXPECT_EQ(disktest::Times(Roll(ends, kBarKindDay, 30)),
              (std::vector<std::int32_t>{kLast, kFirst + 40, 2147483600, kFirst}));
    // Never more bars than the month has days (29 in February 2012).
    std::vector<std::int32_t> many(31, 20120215);
    EXPECT_EQ(GroupSizes(Bars(many), kBarKindDay, 30), (std::vector<int>{29, 2}));

    std::vector<std::int32_t> days;
    for (int i = 0; i < 200; ++i) days.push_back(20000000 + i);
    // A period of 90 counts bars and does not look at dates: 200 bars give 90, 90 and the 20 left
    // over. These times are not real dates, since their month is 00.
    EXPECT_EQ(GroupSizes(Bars(days), kBarKindDay, 90), (std::vector<int>{90, 90, 20}));
    // Period 0 leaves each bar alone, so the loop over the groups still moves forward and ends.
    EXPECT_EQ(GroupSizes(Bars({1, 2, 3}), kBarKindDay, 0), (std::vector<int>{1, 1, 1}));
}

TEST_F(PeriodBuildingTest, WeeksAndMonthsRolledTogetherAreTheBarsOfEachRolledAlone) {
    // Compares raw record bytes, so flags, event ids and sums must agree as well as times and
    // prices. The sizes are compared first, which keeps memcmp within both arrays.
    auto same = [](const KLineArray& a, const KLineArray& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(KLineRecord)) == 0;
    };
    auto expectSame = [&](const KLineArray& days, const char* name) {
        // Both arrays start with a stray bar, which must be gone afterwards: the build replaces
        // their contents and does not append.
        KLineArray weeks{Bar(1)};
        KLineArray months{Bar(2)};
        BuildWeeksAndMonths(days.data(), static_cast<int>(days.size()), weeks, months);
        EXPECT_TRUE(same(weeks, Roll(days, kBarKindDay, 7))) << name;
        EXPECT_TRUE(same(months, Roll(days, kBarKindDay, 30))) << name;
    };
    // Ten years of weekdays less every thirteenth, some with events, some
    // with volumes and amounts whose sums do not fit.
    KLineArray years;
    int weekday = 0;  // 1 December 2003 was a Monday
    for (int year = 2003; year <= 2013; ++year) {
        // Months count from 0 here and in the call to GetDaysInMonth, so 11 starts the series in
        // December 2003. The date itself adds 1.
        for (int month = year == 2003 ? 11 : 0; month < 12; ++month) {
            // The weekday moves on for every calendar day, including the days left out below.
            // Otherwise the weekends would drift after the first gap.
            for (int day = 1; day <= GetDaysInMonth(year, month); ++day, weekday = (weekday + 1) % 7) {
                const std::int32_t date = year * 10000 + (month + 1) * 100 + day;
                if (weekday < 5 && date % 13 != 0) years.push_back(Bar(date, 100 + date % 37, 10 + date % 7));
            }
        }
    }
    // The divisors differ so that the marks fall on different bars and sometimes together. An
    // event id can therefore stand on a bar without the event flag, and a flag on a bar without an
    // id, and both ways of building must treat these alike.
    for (KLineRecord& bar : years) {
        const std::int32_t date = bar.time;
        if (date % 29 == 0) bar.flags = static_cast<std::int16_t>(kBarHasEvent | (date % 3 == 0 ? 0x100 : 0));
        if (date % 31 == 0) bar.eventId = static_cast<DWORD>(date % 1000);
        if (date % 101 == 0) bar.volume = 4000000000u;
        // At the maximum there is no room for the amounts of the other bars in its week or month,
        // so both ways of building must handle the overflow alike.
        if (date % 103 == 0) bar.amount = std::numeric_limits<std::int32_t>::max();
    }
    expectSame(years, "ten years");
    // The list has 31 bars, two more than the 29 days of the month. The first week, which ends on
    // Sunday 5 February, has seven bars with the two repeats, just within its own limit.
    std::vector<std::int32_t> february{20120201, 20120201, 20120202, 20120202};
    for (std::int32_t day = 20120203; day <= 20120229; ++day) february.push_back(day);
    const struct {
        const char* name;
        std::vector<std::int32_t> times;
    } cases[] = {
        {"one bar", {20120514}},
        {"weeks across months and years", {20120430, 20120501, 20120507, 20121231, 20130101, 20130107}},
        {"back into a week's first month", {20120430, 20120501, 20120430, 20120502}},
        {"out of order", {20120518, 20120516, 20120601, 20120514}},
        {"repeated dates within the limits", {20120514, 20120514, 20120515}},
        {"eight bars of one week", std::vector<std::int32_t>(8, 20120514)},
        {"more bars than February 2012 has days", february},
        {"no real dates", {20120514, 20120532, 20120515, -150, 0, 100}},
        {"past 9999", {99991230, 99991231, 100000101}},
    };
    for (const auto& c : cases) expectSame(Bars(c.times), c.name);

    KLineArray weeks{Bar(1)};
    KLineArray months{Bar(2)};
    // With no bars, both arrays are emptied rather than left as they were.
    BuildWeeksAndMonths(nullptr, 0, weeks, months);
    EXPECT_TRUE(weeks.empty() && months.empty());
    // With this flag set the bars already count as period bars, so both arrays receive the three
    // input bars unmerged.
    StockServerFlags = kServerBuildsPeriods;
    BuildWeeksAndMonths(years.data(), 3, weeks, months);
    StockServerFlags = 0;
    EXPECT_TRUE(same(weeks, KLineArray(years.begin(), years.begin() + 3)));
    EXPECT_TRUE(same(months, weeks));
}

TEST_F(PeriodBuildingTest, RollsSeriesLongerThanTheRoomItKeeps) {
    std::vector<std::int32_t> times;
    // An odd number of bars leaves the last one, time 40000, without a partner. It still comes out
    // as a bar, which makes 20000 pairs and one single.
    for (int i = 0; i < 40001; ++i) times.push_back(i);
    const KLineArray pairs = Roll(Bars(times), kBarKindDay, 2);
    ASSERT_EQ(pairs.size(), 20001u);
    // A merged bar takes the time of its last member, so the pair of times 0 and 1 has time 1.
    // Pair 19999 joins bars 39998 and 39999, with a volume of 10 + 10.
    EXPECT_EQ(pairs.front().time, 1);
    EXPECT_EQ(pairs[19999].open, 100 + 39998);
    EXPECT_EQ(pairs[19999].high, 100 + 39999 + 2);
    EXPECT_EQ(pairs[19999].volume, 20u);
    EXPECT_EQ(pairs.back().time, 40000);
    // The rolls after it start afresh.
    EXPECT_EQ(disktest::Times(Roll(Bars({20120514, 20120515, 20120521}), kBarKindDay, 7)),
              (std::vector<std::int32_t>{20120515, 20120521}));
}

TEST_F(PeriodBuildingTest, MinuteBucketsOfTheFixedTradingDay) {
    // A bucket is as wide as the bar's minutes times the period: five-minute bars at period 12
    // make an hour, and at period 48 the whole 240-minute day. A bar exactly on a boundary closes
    // the earlier bucket, so 09:35 at period 5 of minute bars is elapsed 5 and still belongs with
    // 09:31.
    struct Case {
        WORD kind;
        int period;
        std::vector<int> hhmm;
        std::vector<int> sizes;
    } cases[] = {
        // Elapsed 5, 10, 15 close the first 15-minute bucket.
        {kBarKindFiveMinutes, 3, {935, 940, 945, 950}, {3, 1}},
        {kBarKindFiveMinutes, 3, {930, 935}, {1, 1}},  // the open is a bucket of its own
        // 11:30 is elapsed 120, 13:00 elapsed 121: the hour ends at 11:30.
        {kBarKindFiveMinutes, 12, {1125, 1130, 1305, 1355}, {2, 2}},
        {kBarKindFiveMinutes, 12, {1200, 1305}, {1, 1}},  // lunch is in no session
        {kBarKindMinute, 5, {931, 932, 935, 936}, {3, 1}},
        {kBarKindMinute, 1, {931, 932}, {1, 1}},
        {kBarKindFiveMinutes, 48, {935, 1455}, {2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GroupSizes(MinuteBars(c.hhmm), c.kind, c.period), c.sizes) << c.hhmm[0] << " " << c.period;
    }
    // Another day starts another group.
    const KLineArray bars = Bars({periodbuilding_test::MinuteTime(935), periodbuilding_test::MinuteTime(940, 515)});
    // Elapsed 5 and 10 would share the first 15-minute bucket if both bars were of one day.
    EXPECT_EQ(GroupSizes(bars, kBarKindFiveMinutes, 3), (std::vector<int>{1, 1}));
}

TEST_F(PeriodBuildingTest, MinuteBucketsFollowTheSubMarketSessions) {
    // The sessions are looked up in the registered table, so it has to exist before the bars are
    // grouped. The low digit of type 0x4101 picks sub-market 1.
    periodbuilding_test::RegisterNightMarket(0x4100);
    const StockCode future = disktest::Code(0x4101, "a1209");
    // The bars of a case share one date, even across midnight, so the boundaries below come from
    // elapsed session time alone. For example 00:05 is elapsed 185 and opens the bucket after 180.
    struct Case {
        std::vector<int> hhmm;
        std::vector<int> sizes;
    } cases[] = {
        // 23:55 is elapsed 175, 00:00 elapsed 180: one hour bucket (120-180).
        {{2355, 0, 5}, {2, 1}},
        // 02:30 (elapsed 330) and 09:30 (360) share the bucket up to 360.
        {{230, 930, 935}, {2, 1}},
        // 08:00 is in no session: alone, and it ends a run.
        {{800, 905}, {1, 1}},
        {{905, 800}, {1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GroupSizes(MinuteBars(c.hhmm), kBarKindFiveMinutes, 12, future), c.sizes) << c.hhmm[0];
    }
}

TEST_F(PeriodBuildingTest, MergingKeepsTheFirstEventAndSaturatesSums) {
    KLineArray bars = MinuteBars({931, 932, 933, 934});
    bars[1].flags = kBarHasEvent;  // flagged without an event: a later one may follow
    bars[2].flags = kBarHasEvent | 0x100;
    bars[2].eventId = 77;
    bars[3].flags = kBarHasEvent;
    bars[3].eventId = 78;
    // The sums overflow on purpose. The amount starts at its maximum and three more bars add to
    // it, while 3000000000 + 1300000000 already passes 4294967295. Both must stop at the limit
    // instead of wrapping.
    bars[0].amount = std::numeric_limits<std::int32_t>::max();
    bars[0].volume = 3000000000u;
    bars[1].volume = 1300000000u;
    bars[0].low = 50;
    // The event comes from the third bar, the first with an id, together with its 0x100 flag. The
    // fourth bar's id 78 is ignored.
    const KLineRecord merged = MergeBars(bars.data(), 4);
    EXPECT_EQ(merged.eventId, 77U);
    EXPECT_EQ(merged.flags, kBarHasEvent | 0x100);
    EXPECT_EQ(merged.amount, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(merged.volume, 0xFFFFFFFFu);
    EXPECT_EQ(MergeBars(bars.data() + 1, 2).volume, 1300000000u + 10u);
    EXPECT_EQ(merged.low, 50);
    EXPECT_EQ(merged.high, 105);
    EXPECT_EQ(merged.time, bars[3].time);

    const KLineRecord plain = MergeBars(bars.data() + 1, 2);
    EXPECT_EQ(plain.eventId, 77U);
    // The earlier merges needed this bar without an id, so the change has to come after them.
    bars[1].eventId = 5;  // a single bar is copied unchanged
    EXPECT_EQ(MergeBars(bars.data() + 1, 1).eventId, 5U);
    EXPECT_EQ(MergeBars(bars.data(), 2).flags, kBarHasEvent);
}

TEST_F(PeriodBuildingTest, CopiesPeriodOneAndReadyMadePeriods) {
    const KLineArray bars = Bars({20120514, 20120515, 20120516});
    EXPECT_EQ(Roll(bars, kBarKindDay, 1).size(), 3U);
    EXPECT_EQ(Roll(bars, kBarKindDay, 7).size(), 1U);
    // The same three bars that rolled into one week above now come back as they are.
    StockServerFlags = kServerBuildsPeriods;
    EXPECT_EQ(Roll(bars, kBarKindDay, 7).size(), 3U);
    StockServerFlags = 0;

    // A kind that is not rolled, an unknown buffer number, no bars and a null query are each
    // answered with null, not with an empty array. Callers must check the pointer.
    const BarRequestSpec barQuery = disktest::BarQuery(kBarKindSecond, 5, periodbuilding_test::kStock);
    EXPECT_EQ(BuildPeriodKLines(bars.data(), 3, &barQuery, kRollBufferA), nullptr);
    const BarRequestSpec days = disktest::BarQuery(kBarKindDay, 7, periodbuilding_test::kStock);
    EXPECT_EQ(BuildPeriodKLines(bars.data(), 3, &days, 3), nullptr);
    EXPECT_EQ(BuildPeriodKLines(bars.data(), 0, &days, kRollBufferA), nullptr);
    EXPECT_EQ(BuildPeriodKLines(bars.data(), 3, nullptr, kRollBufferA), nullptr);
    // Buffers A and B are separate.
    const KLineArray* a = BuildPeriodKLines(bars.data(), 3, &days, kRollBufferAlsoA);
    const KLineArray* b = BuildPeriodKLines(bars.data(), 2, &days, kRollBufferB);
    EXPECT_NE(a, b);
    // The pointer is the same after each roll into A while the contents change, so the bars that a
    // first pointed to have been overwritten by now.
    EXPECT_EQ(a, BuildPeriodKLines(bars.data(), 1, &days, kRollBufferA));
}

TEST_F(PeriodBuildingTest, ScalesVolumes) {
    KLineArray bars = Bars({1, 2});
    bars[0].volume = 12345;
    bars[1].volume = 4000000000u;  // unsigned
    // The volume is divided and the fraction dropped: 12345 / 100 gives 123.
    ScaleBarVolumes(bars.data(), 2, 100);
    EXPECT_EQ(bars[0].volume, 123u);
    EXPECT_EQ(bars[1].volume, 40000000u);
    EXPECT_EQ(bars[0].amount, 30);  // the amount is left alone
    // A divisor of 0 changes nothing. A tiny divisor gives a quotient beyond 32 bits, which stops
    // at the maximum, and a negative quotient becomes 0.
    ScaleBarVolumes(bars.data(), 2, 0);
    EXPECT_EQ(bars[0].volume, 123u);
    ScaleBarVolumes(bars.data(), 2, 1e-300);
    EXPECT_EQ(bars[0].volume, 0xFFFFFFFFu);
    ScaleBarVolumes(bars.data(), 2, -1);
    EXPECT_EQ(bars[0].volume, 0u);
}

TEST_F(PeriodBuildingTest, RollsTheBarsOfItsOwnBuffer) {
    const KLineArray days = Bars({20120514, 20120515, 20120521});
    const BarRequestSpec copy = disktest::BarQuery(kBarKindDay, 1, periodbuilding_test::kStock);
    const KLineArray* a = BuildPeriodKLines(days.data(), 3, &copy, kRollBufferA);
    const BarRequestSpec weeks = disktest::BarQuery(kBarKindDay, 7, periodbuilding_test::kStock);
    // The input here lies in the very buffer that receives the result. The roll must not clear or
    // overwrite bars it has yet to read.
    a = BuildPeriodKLines(a->data(), 3, &weeks, kRollBufferA);
    EXPECT_EQ(disktest::Times(*a), (std::vector<std::int32_t>{20120515, 20120521}));
}
