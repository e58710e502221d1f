#pragma once
// Dates and times as market data carries them: dates as YYYYMMDD and times
// as HHMMSS integers, calendar times as seconds since 1970 (local time,
// 0 for none). Trading days are weekdays; holidays are not known here.

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// A year, or a date number (values above 9999 are divided by 10000).
inline BOOL IsLeapYear(int yearOrDate) {
    const int year = yearOrDate > 9999 ? yearOrDate / 10000 : yearOrDate;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
// Days of a month given by its index 0-11; indexes above 11 give 30.
// Inline: rolling bars into months asks once a group.
inline int GetDaysInMonth(int year, int monthIndex) {
    if (monthIndex == 1) return IsLeapYear(year) ? 29 : 28;
    if (monthIndex == 3 || monthIndex == 5 || monthIndex == 8 || monthIndex == 10 || monthIndex > 11) {
        return 30;
    }
    return 31;
}
// A real date of the years 1971-2038 that is not later than today.
BOOL IsValidDate(int date);
// Midnight of the date; 0 for a date that IsValidDate refuses.
std::int64_t DateToTime(int date);
// Midnight of a YYYYMMDD value, or the moment of a MMDDHHMM value in the
// current year; years after 2037 give 1 January 2037; 0 gives the weekday
// on or before the fallback date. 0 when the conversion fails.
std::int64_t NormalizeDate(std::uint32_t value, int fallbackDate);
// The n-th weekday before the date (0 for now); n = 0 gives the date itself
// when it is a weekday, else the weekday before it; 0 before 1970.
std::int64_t GetWeekdayBefore(int n, int date);
// The weekday before the date; -1 for a bad date.
int GetPrevTradingDate(int date);
// The local date of a calendar time as YYYYMMDD.
int GetDateOfTime(std::int64_t time);
int GetTodayDate();
int GetNowTime();
// The one-character name of a weekday 1-7 (1 Sunday: "日"); empty for
// other numbers.
CString GetWeekdayName(int day);
// "2012年05月15日09:30:05"; the date part only for dates after 19710101,
// the time part only for times of 0 or more.
CString FormatDateTimeText(int date, int time);

// The calendar time of a packed bar time: (year - 1990) * 100000000 +
// MMDDhhmm (more than 8 digits, read unsigned), YYYYMMDD, or MMDDhhmm of
// the current year; -1 for fields out of range.
std::int64_t ParsePackedDateTime(int packed);
