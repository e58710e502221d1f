/*
 * Checks how a format string turns a date and time into Chinese text and how dates step through
 * the calendar. The values are built directly and the results compared, with no window involved.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/detail/DateTimeFormat.h"

namespace controlstest {
namespace {

using plat::detail::DateTimeFormat;
using plat::detail::DateTimeValue;

TEST(DateTimeFormatTest, FieldsNamesAndQuotedTextFormatInChinese) {
    const DateTimeValue friday{2024, 3, 15, 13, 5, 9};
    struct Case {
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {"yyyy-MM-dd dddd", "2024-03-15 星期五"},
        {"yyyy年MM月dd日 dddd", "2024年03月15日 星期五"},
        {"yyyy'年'M'月'd'日'", "2024年3月15日"},
        {"yy/M/d ddd", "24/3/15 周五"},
        {"MMMM MMM", "三月 3月"},
        {"H:mm:ss", "13:05:09"},
        {"hh:m tt", "01:5 下午"},
        {"'dd''mm' d", "dd'mm 15"},
    };
    // The format is printed on failure, since every row runs through this one line.
    for (const Case& c : cases) EXPECT_EQ(DateTimeFormat(c.format).Text(friday), c.text) << c.format;
    // Weekdays follow the date across month and year ends.
    EXPECT_EQ(DateTimeFormat("dddd").Text({2023, 12, 31}), "星期日");
    EXPECT_EQ(DateTimeFormat("dddd").Text({2024, 2, 29}), "星期四");
    EXPECT_EQ(DateTimeFormat("dddd").Text({1978, 1, 1}), "星期日");
}

TEST(DateTimeFormatTest, DatesStepByDaysAndMonthsInsideTheCalendar) {
    EXPECT_EQ(DateTimeValue({2024, 2, 28}).PlusDays(2), DateTimeValue({2024, 3, 1}));
    EXPECT_EQ(DateTimeValue({2023, 12, 31}).PlusDays(1), DateTimeValue({2024, 1, 1}));
    // A month has no 31st to land on here, so the day is held at the end of February 2024, a leap
    // year.
    EXPECT_EQ(DateTimeValue({2024, 1, 31}).PlusMonths(1), DateTimeValue({2024, 2, 29}));
    EXPECT_EQ(DateTimeValue({2024, 1, 15}).PlusMonths(-13), DateTimeValue({2022, 12, 15}));
    SYSTEMTIME time;
    time.wYear = 2023;
    time.wMonth = 2;
    // 2023 is no leap year, so the 29th is refused and the 28th passes.
    time.wDay = 29;
    EXPECT_FALSE(DateTimeValue::IsValid(time));
    time.wDay = 28;
    EXPECT_TRUE(DateTimeValue::IsValid(time));
    EXPECT_EQ(DateTimeValue::From(time).ToSystemTime().wDayOfWeek, 2);  // a Tuesday
}

}  // namespace
}  // namespace controlstest
