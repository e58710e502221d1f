#pragma once
// Weekday and month names, fixed so that texts never depend on the
// system's locale: the C locale's English names (what the framework's time
// formatting gives) and the Chinese weekday names of date controls.
// Index 0 is Sunday, or January.

namespace plat::detail {

inline constexpr const char* kWeekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
inline constexpr const char* kWeekdayAbbreviations[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
inline constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};
inline constexpr const char* kMonthAbbreviations[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline constexpr const char* kChineseWeekdayNames[7] = {"星期日", "星期一", "星期二", "星期三",
                                                        "星期四", "星期五", "星期六"};

}  // namespace plat::detail
