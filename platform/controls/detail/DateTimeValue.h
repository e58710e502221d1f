#pragma once
// A calendar date and time of the Gregorian calendar, as the month
// calendar and the date and time picker keep and step it: years 1601 to
// 9999, a day always inside its month.

#include <compare>

#include "platform/controls/MonthCalStructs.h"

namespace plat::detail {

struct DateTimeValue {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    static constexpr int kFirstYear = 1601;
    static constexpr int kLastYear = 9999;

    // False for a time no calendar has (February 30, hour 24...).
    static bool IsValid(const SYSTEMTIME& time);
    // Only for valid times.
    static DateTimeValue From(const SYSTEMTIME& time);
    SYSTEMTIME ToSystemTime() const;

    static int DaysInMonth(int year, int month);
    // 0 = Sunday.
    int DayOfWeek() const;
    // Moves by days, or by months keeping the day inside the month.
    DateTimeValue PlusDays(int days) const;
    DateTimeValue PlusMonths(int months) const;
    // The same day, other fields cleared.
    DateTimeValue Date() const { return {year, month, day}; }

    friend auto operator<=>(const DateTimeValue&, const DateTimeValue&) = default;
};

}  // namespace plat::detail
