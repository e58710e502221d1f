/*
 * Converts between packed decimal dates (20240315 is 15 March 2024), calendar times in seconds and
 * display texts. Packed values are split into a PackedTime, then refused or repaired, and
 * LocalMoment turns them into a local moment through CTime. The marks for failure differ:
 * DateToTime, NormalizeDate and GetWeekdayBefore answer 0, GetPrevTradingDate and
 * ParsePackedDateTime -1, so a caller must test for the right one.
 */
#include "foundation/DateTime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/core/CTime.h"
#include "platform/sys/Clock.h"

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// The calendar time of a local date and time; -1 when it cannot be had,
// which includes anything before 1970.
std::int64_t LocalMoment(int year, int month, int day, int hour, int minute, int dst = -1) {
    const time_t time = CTime(year, month, day, hour, minute, 0, dst).GetTime();
    return time < 0 ? -1 : static_cast<std::int64_t>(time);
}

int DateYear(int date) { return date / 10000; }
int DateMonth(int date) { return (date % 10000) / 100; }
int DateDay(int date) { return date % 100; }

std::int64_t DateMidnight(int date) {
    return LocalMoment(DateYear(date), DateMonth(date), DateDay(date), 0, 0);
}

bool IsWeekend(std::int64_t time) {
    // CTime counts the days from 1 for Sunday to 7 for Saturday.
    const int weekday = CTime(time).GetDayOfWeek();
    return weekday == 1 || weekday == 7;
}

int TimeToDate(CTime time) { return time.GetYear() * 10000 + time.GetMonth() * 100 + time.GetDay(); }

struct PackedTime {
    int year, month, day, hour, minute;
};

// (year - 1990) * 100000000 + MMDDhhmm: bar times of 1990 to 2032.
PackedTime UnpackSince1990(std::uint32_t value) {
    // 3403151430 splits into 34, 0315 and 1430: 15 March 2024, 14:30. Such values exceed a signed
    // int, hence the unsigned parameter.
    const int monthDay = static_cast<int>((value % 100000000u) / 10000);
    const int hourMinute = static_cast<int>(value % 10000);
    return {static_cast<int>(value / 100000000u) + 1990, monthDay / 100, monthDay % 100,
            hourMinute / 100, hourMinute % 100};
}

// Appends a value of 0 or more zero-padded to width digits, as "%0<width>d"
// writes it; the date and time texts are made for every commentary item
// and quote line, so they go without the formatting machinery.
void AppendPaddedDecimal(std::string& text, int value, int width) {
    // Ten digits hold the largest int. They arrive last digit first and are appended in reverse; 0
    // still yields one digit, so 0 with width 2 gives "00".
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    text.append(static_cast<std::size_t>(std::max(width - count, 0)), '0');
    while (count > 0) text += digits[--count];
}

PackedTime UnpackDate(int date) { return {DateYear(date), DateMonth(date), DateDay(date), 0, 0}; }

// MMDDhhmm of the current year.
PackedTime UnpackThisYear(int value) {
    const int monthDay = value / 10000;
    return {CTime::GetCurrentTime().GetYear(), monthDay / 100, monthDay % 100, (value % 10000) / 100,
            value % 100};
}

}  // namespace

BOOL IsValidDate(int date) {
    const int year = DateYear(date);
    const int month = DateMonth(date);
    const int day = DateDay(date);
    if (year <= 1970 || year > 2038) return FALSE;
    if (month < 1 || month > 12) return FALSE;
    // GetDaysInMonth is given the month counted from 0.
    if (day < 1 || day > GetDaysInMonth(year, month - 1)) return FALSE;
    // A date whose midnight is still to come is not valid; today is.
    return DateMidnight(date) <= plat::Clock::UnixTime();
}

std::int64_t DateToTime(int date) { return IsValidDate(date) ? DateMidnight(date) : 0; }

std::int64_t NormalizeDate(std::uint32_t value, int fallbackDate) {
    value %= 100000000u;
    // With no date given, the fallback is moved back to a weekday; a fallback of 0 means now.
    if (value == 0) return GetWeekdayBefore(0, fallbackDate % 100000000);
    const int number = static_cast<int>(value);
    // The upper digits decide the form: 3151430 gives 315, below 1970, and is read as 15 March,
    // 14:30 of this year; 20240315 gives 2024 and is a date. Years above 2037 become 1 January
    // 2037.
    PackedTime t = number / 10000 < 1970   ? UnpackThisYear(number)
                   : number / 10000 > 2037 ? PackedTime{2037, 1, 1, 0, 0}
                                           : UnpackDate(number);
    // Bad parts are replaced, not refused: 20241340 becomes 1 January 2024.
    if (t.day < 1 || t.day > 31) t.day = 1;
    if (t.month < 1 || t.month > 12) t.month = 1;
    const std::int64_t time = LocalMoment(t.year, t.month, t.day, t.hour, t.minute);
    return time < 0 ? 0 : time;
}

// The sign of n is ignored and only weekends are skipped, not holidays. From a Monday with n = 1
// the loop passes Sunday and Saturday and stops on Friday; with n = 0 only a weekend day moves, to
// its Friday. For date 0 the current time of day is kept.
std::int64_t GetWeekdayBefore(int n, int date) {
    std::int64_t time = date == 0 ? plat::Clock::UnixTime() : DateMidnight(date);
    if (time < 0) return 0;
    // A count from a packet may reach back beyond 1970: there is no such day.
    for (std::int64_t counted = 0, wanted = std::abs(static_cast<std::int64_t>(n)); counted < wanted;) {
        time -= kSecondsPerDay;
        if (time < 0) return 0;
        if (!IsWeekend(time)) ++counted;
    }
    while (IsWeekend(time)) time -= kSecondsPerDay;
    return time;
}

int GetPrevTradingDate(int date) {
    const int month = DateMonth(date);
    const int day = DateDay(date);
    if (DateYear(date) < 1900 || month < 0 || month > 12 || day < 1 || day > 31) return -1;
    const std::int64_t midnight = DateMidnight(date);
    if (midnight < 0) return -1;
    const int weekday = CTime(midnight).GetDayOfWeek();
    // Sunday goes back 2 days and Monday 3, both to Friday; the others go back 1.
    const int daysBack = weekday == 1 ? 2 : weekday == 2 ? 3 : 1;
    return TimeToDate(CTime(midnight - daysBack * kSecondsPerDay));
}

int GetDateOfTime(std::int64_t time) { return TimeToDate(CTime(static_cast<time_t>(time))); }

int GetTodayDate() { return TimeToDate(CTime::GetCurrentTime()); }

int GetNowTime() {
    const CTime now = CTime::GetCurrentTime();
    // Packed as HHMMSS without leading zeros: 09:05:07 is 90507.
    return now.GetHour() * 10000 + now.GetMinute() * 100 + now.GetSecond();
}

CString FormatDateTimeText(int date, int time) {
    std::string text;
    // A date up to 19710101 counts as none and is left out, as is a negative time below; 93005 is
    // written "09:30:05".
    if (date > 19710101) {
        AppendPaddedDecimal(text, DateYear(date), 4);
        text += "年";
        AppendPaddedDecimal(text, DateMonth(date), 2);
        text += "月";
        AppendPaddedDecimal(text, DateDay(date), 2);
        text += "日";
    }
    if (time >= 0) {
        AppendPaddedDecimal(text, time / 10000, 2);
        text += ':';
        AppendPaddedDecimal(text, (time % 10000) / 100, 2);
        text += ':';
        AppendPaddedDecimal(text, time % 100, 2);
    }
    return CString(std::move(text));
}

std::int64_t ParsePackedDateTime(int packed) {
    char digits[16];
    // The long form can arrive as a negative int: 3403151430 comes as -891815866, whose text has
    // 10 characters, and the cast restores it. Eight digits or fewer are a date or a time of this
    // year.
    const bool longForm = std::snprintf(digits, sizeof digits, "%d", packed) > 8;
    const PackedTime t = longForm ? UnpackSince1990(static_cast<std::uint32_t>(packed))
                         : packed / 10000 >= 1900 ? UnpackDate(packed)
                                                  : UnpackThisYear(packed);
    if (t.day < 1 || t.day > 31 || t.month < 1 || t.month > 12 || t.hour < 0 || t.hour > 23 ||
        t.minute < 0 || t.minute > 59) {
        return -1;
    }
    // The 0 has the hour read as standard time; the other callers leave daylight saving open with
    // -1.
    return LocalMoment(t.year, t.month, t.day, t.hour, t.minute, 0);
}

CString GetWeekdayName(int day) {
    static const char* const kNames[] = {"日", "一", "二", "三", "四", "五", "六"};
    // Takes the day numbers of CTime, 1 for Sunday; others give an empty text.
    return day >= 1 && day <= 7 ? CString(kNames[day - 1]) : CString();
}
