/*
 * Checks the date functions, which use integers such as 20120515 for dates and 93005 for times,
 * and seconds since 1970 for instants. Expected instants come from the two helpers below,
 * independently of the functions under test. Several functions depend on the current time, so the
 * fixture fixes the clock, and changing that moment changes many of the expected values.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include "foundation/DateTime.h"
#include "platform/sys/Clock.h"

namespace datetime_test {

// Days from 1 January 1970 to a date of the Gregorian calendar.
std::int64_t DaysSince1970(int year, int month, int day) {
    // Years are counted from March, which puts the leap day at the end of the year.
    year -= month <= 2 ? 1 : 0;
    const int era = year / 400;
    const int yearOfEra = year - era * 400;
    // With March as month 0, this gives the days before the month. For 16 May 2012 it is (153 * 2
    // + 2) / 5 = 61, plus 15, so 76; the result of the function is then 15476.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097LL + dayOfEra - 719468;
}

// Shanghai local time as seconds since 1970 (UTC+8, no daylight saving).
std::int64_t Shanghai(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    // Local midnight comes eight hours before midnight UTC, hence the subtraction.
    return DaysSince1970(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - 8 * 3600;
}

// "Now" is Wednesday 16 May 2012, 10:20:30.
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override { plat::Clock::InstallVirtual(1000, Shanghai(2012, 5, 16, 10, 20, 30)); }
    // The clock is shared by the process, so the real one is put back for later tests.
    void TearDown() override { plat::Clock::InstallReal(); }
};

}  // namespace datetime_test

using datetime_test::DateTimeTest;
using datetime_test::Shanghai;

TEST_F(DateTimeTest, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(IsLeapYear(2000));
    // A full date is accepted as well as a year.
    EXPECT_TRUE(IsLeapYear(20120229));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2011));
    // Months count from 0, so 1 is February and 11 is December. The value 12 is out of range and
    // gives 30.
    EXPECT_EQ(GetDaysInMonth(2000, 1), 29);
    EXPECT_EQ(GetDaysInMonth(1900, 1), 28);
    EXPECT_EQ(GetDaysInMonth(2012, 3), 30);
    EXPECT_EQ(GetDaysInMonth(2012, 11), 31);
    EXPECT_EQ(GetDaysInMonth(2012, 12), 30);
}

TEST_F(DateTimeTest, ValidDates) {
    struct Case {
        int date;
        BOOL valid;
    } cases[] = {
        {19700101, FALSE}, {20390101, FALSE}, {19710101, TRUE},  {20000229, TRUE},
        {20120229, TRUE},  {20110229, FALSE}, {20120431, FALSE}, {20121301, FALSE},
        {20120500, FALSE}, {20120516, TRUE},  {20120517, FALSE},
    };
    // Valid dates run from 1971 and may not lie after today: 16 May 2012 passes and 17 May does
    // not.
    for (const Case& c : cases) EXPECT_EQ(IsValidDate(c.date), c.valid) << c.date;
    EXPECT_EQ(DateToTime(20120515), Shanghai(2012, 5, 15));
    // An invalid date gives 0 rather than a negative error value.
    EXPECT_EQ(DateToTime(20120517), 0);
}

TEST_F(DateTimeTest, NormalizeDateForms) {
    EXPECT_EQ(NormalizeDate(20120515, 0), Shanghai(2012, 5, 15));
    // A value without a year is read as month, day, hour and minute: 5150930 is 15 May 09:30 in
    // the clock's year.
    EXPECT_EQ(NormalizeDate(5150930, 0), Shanghai(2012, 5, 15, 9, 30));
    // Years beyond the supported range are brought back to 2037.
    EXPECT_EQ(NormalizeDate(20400101, 0), Shanghai(2037, 1, 1));
    // Zero means that the second argument is used. 19 May 2012 is a Saturday, so the result moves
    // back to Friday.
    EXPECT_EQ(NormalizeDate(0, 20120519), Shanghai(2012, 5, 18));
    // The value is taken modulo 100000000 first.
    EXPECT_EQ(NormalizeDate(120120515, 0), Shanghai(2012, 5, 15));
    // Day 0 and month 13 become 1; 31 April rolls into May.
    EXPECT_EQ(NormalizeDate(20121300, 0), Shanghai(2012, 1, 1));
    EXPECT_EQ(NormalizeDate(20120431, 0), Shanghai(2012, 5, 1));
}

TEST_F(DateTimeTest, WeekdaysBefore) {
    EXPECT_EQ(GetWeekdayBefore(2, 20120514), Shanghai(2012, 5, 10));
    // The sign of the count is ignored. From Monday 14 May, two weekdays back is Thursday 10 May.
    EXPECT_EQ(GetWeekdayBefore(-2, 20120514), Shanghai(2012, 5, 10));
    EXPECT_EQ(GetWeekdayBefore(0, 20120514), Shanghai(2012, 5, 14));
    // Even a count of 0 moves off a weekend, here from Sunday to Friday.
    EXPECT_EQ(GetWeekdayBefore(0, 20120520), Shanghai(2012, 5, 18));
    // Date 0 starts from the present moment and keeps its time of day.
    EXPECT_EQ(GetWeekdayBefore(1, 0), Shanghai(2012, 5, 15, 10, 20, 30));
    // Counts that reach back before 1970 end there instead of counting on.
    EXPECT_EQ(GetWeekdayBefore(std::numeric_limits<int>::max(), 20120514), 0);
    EXPECT_EQ(GetWeekdayBefore(std::numeric_limits<int>::min(), 20120514), 0);

    struct Case {
        int date;
        int previous;
    } cases[] = {
        {20120514, 20120511},  // Monday
        {20120513, 20120511},  // Sunday
        {20120512, 20120511},  // Saturday
        {20120515, 20120514},  // Tuesday
        {20120301, 20120229},
        {18991231, -1},
        {20120532, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(GetPrevTradingDate(c.date), c.previous) << c.date;
}

TEST_F(DateTimeTest, TodayNowAndTexts) {
    EXPECT_EQ(GetTodayDate(), 20120516);
    EXPECT_EQ(GetNowTime(), 102030);
    EXPECT_EQ(FormatDateTimeText(20120515, 93005), "2012年05月15日09:30:05");
    EXPECT_EQ(FormatDateTimeText(0, 93005), "09:30:05");
    EXPECT_EQ(FormatDateTimeText(20120515, -1), "2012年05月15日");
    // 1 January 1971 counts as no date, and -1 as no time, so nothing is left to print.
    EXPECT_EQ(FormatDateTimeText(19710101, -1), "");
    // Whatever the values, the text is what the format strings write.
    const int dates[] = {19710102, 20240315, 99991231, std::numeric_limits<int>::max()};
    const int times[] = {0, 5, 93005, 235959, 999999, 1234567, std::numeric_limits<int>::max()};
    for (const int date : dates) {
        for (const int time : times) {
            char expected[96];
            // Widths are minimums, so large values widen the text: the time 1234567 prints as
            // 123:45:67.
            std::snprintf(expected, sizeof expected, "%04d年%02d月%02d日%02d:%02d:%02d", date / 10000, date % 10000 / 100,
                          date % 100, time / 10000, time % 10000 / 100, time % 100);
            EXPECT_EQ(FormatDateTimeText(date, time), expected) << date << " " << time;
        }
    }
}

TEST_F(DateTimeTest, PackedBarTimes) {
    EXPECT_EQ(ParsePackedDateTime(20120515), Shanghai(2012, 5, 15));
    EXPECT_EQ(ParsePackedDateTime(5150930), Shanghai(2012, 5, 15, 9, 30));
    // The years since 1990 go in front of the month, day, hour and minute. For 2012 this is
    // 2205150930, too large for a signed int, so it is built unsigned and passed on as a negative
    // number.
    const unsigned since1990 = (2012u - 1990u) * 100000000u + 5150930u;
    EXPECT_EQ(ParsePackedDateTime(static_cast<int>(since1990)), Shanghai(2012, 5, 15, 9, 30));
    // The leading 11 is years after 1990, hence 2001.
    EXPECT_EQ(ParsePackedDateTime(1105150930), Shanghai(2001, 5, 15, 9, 30));
    // Month 13, and below it hour 24 and minute 60, are refused rather than carried over.
    EXPECT_EQ(ParsePackedDateTime(20121315), -1);
    EXPECT_EQ(ParsePackedDateTime(5152430), -1);
    EXPECT_EQ(ParsePackedDateTime(5150960), -1);
}
