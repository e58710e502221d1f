/*
 * Packs times into decimal digits and gets the date back from a minute number.
 */
#include "chart/core/TimeNumberApi.h"

namespace {

// Minute numbers from 10^9 on have two year digits.
constexpr std::uint32_t kTwoDigitYearMinute = 1000000000u;

}  // namespace

int TimeToNumber(const CTime& time) {
    if (time.GetTime() == 0) return 0;
    return ((time.GetMonth() * 100 + time.GetDay()) * 100 + time.GetHour()) * 10000 + time.GetMinute() * 100 +
           time.GetSecond();
}

std::uint32_t MinuteNumber(int year, int month, int day, int hour, int minute) {
    if (year <= 0) return 0;
    // One digit for the nineties, year - 1990 after them.
    const std::uint64_t years = year < 2000 ? year % 10 : year % 100 + 10;
    // 31 December 2012, 15:00, has the years 22 and gives 2212311500. Years from 2033 on pass
    // 2^32, so the sum is built in 64 bits and the cast below wraps it.
    const std::uint64_t number =
        (((years * 100 + month) * 100 + day) * 100 + hour) * 100 + static_cast<std::uint64_t>(minute);
    return static_cast<std::uint32_t>(number);
}

int DateOfMinuteNumber(std::uint32_t number) {
    const int dayPart = static_cast<int>(number / 10000);
    return number >= kTwoDigitYearMinute ? dayPart + 19900000 : dayPart + 19000000;
}
