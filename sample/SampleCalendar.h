#pragma once
// The sample's trading calendar: weekdays without the exchanges' holidays
// (New Year's Day, the Spring Festival week, Qingming, Labour Day and the
// National Day week). Dates are YYYYMMDD.

#include <string>
#include <vector>

class SampleCalendar {
public:
    static bool IsTradingDay(int date);
    // The date itself when it is a trading day, else the last one before.
    static int LastTradingDayOnOrBefore(int date);
    // count trading days ending with the last one on or before lastDate,
    // oldest first.
    static std::vector<int> TradingDaysEndingAt(int lastDate, int count);
    // The calendar day after / before the date.
    static int NextDate(int date);
    static int PreviousDate(int date);
    // 0 Sunday to 6 Saturday.
    static int Weekday(int date);
    // "YYYY-MM-DD", as the sample's texts write a date.
    static std::string DateText(int date);

private:
    static bool IsHoliday(int date);
    static long DayNumber(int date);
    static int DateOfDayNumber(long day);
};
