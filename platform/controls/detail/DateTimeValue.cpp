/*
 * Does the calendar arithmetic behind DateTimeValue by turning a date into a count of days and
 * back. Weekdays and day steps go through that count, while month steps work on a count of months
 * and then pull the day back inside the new month. The result of a step is not held to the first
 * and last years, so a caller near those ends has to check it.
 */
#include "platform/controls/detail/DateTimeValue.h"

#include <algorithm>

namespace plat::detail {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days since 1970-01-01 of a date (the civil-from-days inverse below).
long long DaysFromCivil(int year, int month, int day) {
    // The year is taken to begin in March, which puts the leap day last and January and February
    // in the year before.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    // April 1 gives (153 * 1 + 2) / 5 + 1 - 1 = 31, the days of March before it.
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 1970-01-01 comes to 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(long long days, int& year, int& month, int& day) {
    days += 719468;
    // Taking 146096 off a negative count makes the division round down instead of towards zero.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    // Leap days are taken out before dividing, so the era's last day, 146096, gives 145999 / 365 =
    // 399 and not 400.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

bool DateTimeValue::IsValid(const SYSTEMTIME& time) {
    return time.wYear >= kFirstYear && time.wYear <= kLastYear && time.wMonth >= 1 && time.wMonth <= 12 &&
           time.wDay >= 1 && time.wDay <= DaysInMonth(time.wYear, time.wMonth) && time.wHour < 24 &&
           time.wMinute < 60 && time.wSecond < 60;
}

DateTimeValue DateTimeValue::From(const SYSTEMTIME& time) {
    return {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

SYSTEMTIME DateTimeValue::ToSystemTime() const {
    SYSTEMTIME time;
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDayOfWeek = static_cast<WORD>(DayOfWeek());
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    return time;
}

int DateTimeValue::DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DateTimeValue::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    const long long days = DaysFromCivil(year, month, day);
    // Adding 7 lifts the negative remainder of a day before 1970: day -1 gives (-1 + 7 + 4) % 7 =
    // 3, a Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

DateTimeValue DateTimeValue::PlusDays(int days) const {
    DateTimeValue moved = *this;
    CivilFromDays(DaysFromCivil(year, month, day) + days, moved.year, moved.month, moved.day);
    return moved;
}

DateTimeValue DateTimeValue::PlusMonths(int months) const {
    DateTimeValue moved = *this;
    const int index = year * 12 + (month - 1) + months;
    moved.year = index / 12;
    moved.month = index % 12 + 1;
    // January 31, 2024 plus one month has index 24289, which is February, and the day drops to 29.
    moved.day = std::min(day, DaysInMonth(moved.year, moved.month));
    return moved;
}

}  // namespace plat::detail
