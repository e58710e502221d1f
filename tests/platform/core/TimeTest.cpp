/*
 * Checks CTime and CTimeSpan: building a time from local fields and reading it back, formatting,
 * arithmetic and the current time. Expected values are fixed numbers, most of them for UTC+8, so
 * the tests share the process-wide TZ setting. The one test that changes TZ, and the one that
 * replaces the clock, must leave both as the others expect them.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/CTime.h"
#include "platform/sys/Clock.h"

// The test environment runs in Asia/Shanghai (UTC+8, no daylight time).
TEST(CTimeTest, LocalFieldsAndRollOver) {
    CTime time(2012, 5, 15, 9, 30, 5);
    // This is 01:30:05 UTC, eight hours behind the local 09:30:05.
    EXPECT_EQ(time.GetTime(), 1337045405);
    EXPECT_EQ(time.GetYear(), 2012);
    EXPECT_EQ(time.GetMonth(), 5);
    EXPECT_EQ(time.GetDay(), 15);
    EXPECT_EQ(time.GetHour(), 9);
    EXPECT_EQ(time.GetMinute(), 30);
    EXPECT_EQ(time.GetSecond(), 5);
    // Days count from Sunday as 1, whereas %w in Format counts from 0 and gives 2 for the same
    // Tuesday.
    EXPECT_EQ(time.GetDayOfWeek(), 3);  // Tuesday

    // Day 31 is within the accepted range for any month, so April 31 rolls over to May 1 instead
    // of being refused.
    CTime april31(2012, 4, 31, 0, 0, 0);
    EXPECT_EQ(april31.GetMonth(), 5);
    EXPECT_EQ(april31.GetDay(), 1);
}

// A change of TZ is followed at once; fields and times agree in zones with
// and without daylight time.
TEST(CTimeTest, LocalTimeFollowsTheZoneAsItChanges) {
    struct Case {
        const char* zone;
        int month;
        time_t time;
    };
    // Noon in New York is 16:00 UTC in July but 17:00 in January. In a POSIX zone such as JST-9
    // the minus sign means east of UTC. Asia/Shanghai has to stay last, because the loop leaves TZ
    // set for the tests that follow.
    const Case cases[] = {
        {"UTC", 7, 1341144000},          {"Asia/Kolkata", 7, 1341124200}, {"JST-9", 7, 1341111600},
        {"America/New_York", 7, 1341158400}, {"America/New_York", 1, 1326646800}, {"Asia/Shanghai", 7, 1341115200},
    };
    for (const Case& c : cases) {
        setenv("TZ", c.zone, 1);
        const CTime noon(2012, c.month, c.month == 7 ? 1 : 15, 12, 0, 0);
        EXPECT_EQ(noon.GetTime(), c.time) << c.zone;
        EXPECT_EQ(CTime(c.time).GetHour(), 12) << c.zone;
        EXPECT_EQ(CTime(c.time).Format("%H:%M"), "12:00") << c.zone;
    }
}

TEST(CTimeTest, FieldsOutsideTheFrameworkRangesGiveAnInvalidTime) {
    // Each row puts one field just outside its range; a second of 60 is refused too.
    const int bad[][6] = {{1899, 1, 1, 0, 0, 0},  {2012, 0, 1, 0, 0, 0},  {2012, 13, 1, 0, 0, 0},
                          {2012, 1, 0, 0, 0, 0},  {2012, 1, 32, 0, 0, 0}, {2012, 1, 1, 24, 0, 0},
                          {2012, 1, 1, 0, 60, 0}, {2012, 1, 1, 0, 0, 60}};
    for (const auto& f : bad) {
        CTime time(f[0], f[1], f[2], f[3], f[4], f[5]);
        EXPECT_EQ(time.GetTime(), -1);
        EXPECT_EQ(time.GetYear(), 0);
        EXPECT_EQ(time.Format("%Y"), "");
    }
    // 32535215999 is the last second of the year 3000 in UTC, and one more is already invalid.
    EXPECT_EQ(CTime(32535215999 + 1).GetYear(), 0);
}

TEST(CTimeTest, FormatUsesFixedNamesWhateverTheLocale) {
    CTime time(2012, 5, 15, 21, 7, 5);
    struct Case {
        const char* format;
        const char* text;
    };
    // The # flag drops leading zeros from numbers and turns %x into the long date. May 15 is day
    // 136 of a leap year: 31 + 29 + 31 + 30 + 15.
    const Case cases[] = {
        {"%Y-%m-%d %A %H:%M", "2012-05-15 Tuesday 21:07"},
        {"<Agreed at:%Y-%m-%d %H:%M:%S>", "<Agreed at:2012-05-15 21:07:05>"},
        {"%a %b %B %y %j %I %p %w", "Tue May May 12 136 09 PM 2"},
        {"%c|%x|%X", "05/15/12 21:07:05|05/15/12|21:07:05"},
        {"%#d/%#m %#H", "15/5 21"},
        {"%#x", "Tuesday, May 15, 2012"},
        {"100%% %U %W", "100% 20 20"},
        {"日期%Y年", "日期2012年"},
    };
    for (const Case& c : cases) EXPECT_EQ(time.Format(c.format), c.text) << c.format;
    EXPECT_EQ(time.FormatGmt("%H"), "13");
}

TEST(CTimeTest, NowIsThePlatformClock) {
    plat::Clock::InstallVirtual(1000, 1337045405);
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1337045405);
    // The step is in milliseconds: 61 seconds take 09:30:05 to 09:31:06.
    plat::Clock::Advance(61000);
    EXPECT_EQ(CTime::GetCurrentTime().GetMinute(), 31);
    // The virtual clock does not end with the scope, so later tests would still see it without
    // this.
    plat::Clock::InstallReal();
}

TEST(CTimeSpanTest, PartsArithmeticAndFormat) {
    CTimeSpan span(3, 4, 5, 6);
    EXPECT_EQ(span.GetDays(), 3);
    EXPECT_EQ(span.GetHours(), 4);
    EXPECT_EQ(span.GetMinutes(), 5);
    EXPECT_EQ(span.GetSeconds(), 6);
    EXPECT_EQ(span.GetTotalMinutes(), 3 * 1440 + 4 * 60 + 5);
    EXPECT_EQ(span.Format("%D days %H:%M:%S %%"), "3 days 04:05:06 %");

    CTime start(2012, 5, 15, 0, 0, 0);
    CTime later = start + CTimeSpan(1, 0, 0, 0);
    EXPECT_EQ(later.GetDay(), 16);
    EXPECT_EQ((later - start).GetTotalHours(), 24);
    EXPECT_LT(start, later);
    // A single argument is a number of seconds, here one day.
    EXPECT_EQ(later - CTimeSpan(86400), start);
}
