/*
 * Does date arithmetic on YYYYMMDD integers by turning them into a count of days since 1 January
 * 1970 and back. Weekday, the day steps and the festival window work on that count, so month ends
 * and leap years need no special case there. A trading day is a weekday outside the holiday rules,
 * and the searches step back one calendar day at a time until they meet one. Nothing is kept
 * between calls.
 */
#include "sample/SampleCalendar.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// The Spring Festival's first day, year by year; the exchanges close from
// its eve for a week and a day.
constexpr int kSpringFestivals[] = {
    20050209, 20060129, 20070218, 20080207, 20090126, 20100214, 20110203, 20120123, 20130210, 20140131, 20150219,
    20160208, 20170128, 20180216, 20190205, 20200125, 20210212, 20220201, 20230122, 20240210, 20250129, 20260217,
    20270206, 20280126, 20290213, 20300203, 20310123, 20320211, 20330131, 20340219, 20350208,
};
// Years outside the table close from this day of February.
constexpr int kFallbackFestivalMonthDay = 201;
constexpr int kFestivalClosedDays = 8;

int SpringFestival(int year) {
    const auto found = std::find_if(std::begin(kSpringFestivals), std::end(kSpringFestivals),
                                    [year](int date) { return date / 10000 == year; });
    return found != std::end(kSpringFestivals) ? *found : year * 10000 + kFallbackFestivalMonthDay;
}

}  // namespace

// Years are counted from March, so a leap day falls at the end of its year, and in eras of 400
// years, which have 146097 days. 20240301 gives era 5, year 24 of it and day 0, hence 730485 +
// 8766 - 719468 = 19783.
long SampleCalendar::DayNumber(int date) {
    int year = date / 10000;
    const int month = date / 100 % 100;
    const int day = date % 100;
    year -= month <= 2 ? 1 : 0;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

int SampleCalendar::DateOfDayNumber(long day) {
    day += 719468;
    const long era = (day >= 0 ? day : day - 146096) / 146097;
    const long dayOfEra = day - era * 146097;
    // Takes the leap days out before dividing, so the last day of a leap year stays in it: day
    // 1460 gives 1459 / 365 = 3, not 4.
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long monthIndex = (5 * dayOfYear + 2) / 153;
    const long dayOfMonth = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return static_cast<int>(year * 10000 + month * 100 + dayOfMonth);
}

int SampleCalendar::NextDate(int date) { return DateOfDayNumber(DayNumber(date) + 1); }

int SampleCalendar::PreviousDate(int date) { return DateOfDayNumber(DayNumber(date) - 1); }

// Day 0 was a Thursday (4); adding 11, which is 4 + 7, also keeps the sum positive for days before
// 1970.
int SampleCalendar::Weekday(int date) { return static_cast<int>(((DayNumber(date) % 7) + 11) % 7); }

bool SampleCalendar::IsHoliday(int date) {
    const int monthDay = date % 10000;
    if (monthDay == 101 || monthDay == 405 || (monthDay >= 501 && monthDay <= 503) ||
        (monthDay >= 1001 && monthDay <= 1007)) {
        return true;
    }
    const long festival = DayNumber(SpringFestival(date / 10000));
    const long day = DayNumber(date);
    // With the festival on 20240210 the closed days run from 9 to 16 February.
    return day >= festival - 1 && day < festival - 1 + kFestivalClosedDays;
}

bool SampleCalendar::IsTradingDay(int date) {
    const int weekday = Weekday(date);
    return weekday != 0 && weekday != 6 && !IsHoliday(date);
}

int SampleCalendar::LastTradingDayOnOrBefore(int date) {
    while (!IsTradingDay(date)) date = PreviousDate(date);
    return date;
}

std::vector<int> SampleCalendar::TradingDaysEndingAt(int lastDate, int count) {
    std::vector<int> days;
    for (int date = LastTradingDayOnOrBefore(lastDate); static_cast<int>(days.size()) < count;
         date = LastTradingDayOnOrBefore(PreviousDate(date))) {
        days.push_back(date);
    }
    std::reverse(days.begin(), days.end());
    return days;
}

std::string SampleCalendar::DateText(int date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
    return text;
}
