/*
 * Converts between seconds since 1970 and calendar fields, and formats those fields as text.
 * Showing a time goes through GetLocalTm or GetGmtTm, which refuse times outside the showable
 * range; the part getters and the two Format methods turn that refusal into 0 or empty text. Local
 * conversions call FollowZoneChanges first, because localtime_r need not notice a changed TZ by
 * itself. Building a time from fields runs the other way, by searching for the offset that fits
 * them.
 */
#include "platform/core/CTime.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/detail/DateNames.h"
#include "platform/sys/Clock.h"

namespace {

// The last second the framework's time conversions accept.
constexpr time_t kLastShowableTime = 32535215999;

bool IsShowableTime(time_t time) { return time >= 0 && time <= kLastShowableTime; }

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Appends one strftime conversion; alternate is the "#" flag.
void AppendTimeField(CString& text, const std::tm& tm, char conversion, bool alternate) {
    // With the "#" flag the width is ignored: minute 5 gives "5" instead of "05".
    auto number = [&](int value, int width) {
        if (alternate) {
            text.AppendFormat("%d", value);
        } else {
            text.AppendFormat("%0*d", width, value);
        }
    };
    switch (conversion) {
        case 'a':
            text += plat::detail::kWeekdayAbbreviations[tm.tm_wday];
            break;
        case 'A':
            text += plat::detail::kWeekdayNames[tm.tm_wday];
            break;
        case 'b':
            text += plat::detail::kMonthAbbreviations[tm.tm_mon];
            break;
        case 'B':
            text += plat::detail::kMonthNames[tm.tm_mon];
            break;
        case 'c':
            // Composed from the x and X conversions, so a change to either shows here too; only
            // the date part has a long form.
            if (alternate) {
                AppendTimeField(text, tm, 'x', true);
                text += ", ";
            } else {
                AppendTimeField(text, tm, 'x', false);
                text += ' ';
            }
            AppendTimeField(text, tm, 'X', false);
            break;
        case 'd':
            number(tm.tm_mday, 2);
            break;
        case 'H':
            number(tm.tm_hour, 2);
            break;
        case 'I':
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            number(tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12, 2);
            break;
        case 'j':
            number(tm.tm_yday + 1, 3);
            break;
        case 'm':
            number(tm.tm_mon + 1, 2);
            break;
        case 'M':
            number(tm.tm_min, 2);
            break;
        case 'p':
            text += tm.tm_hour < 12 ? "AM" : "PM";
            break;
        case 'S':
            number(tm.tm_sec, 2);
            break;
        case 'U':
            // Weeks start on Sunday, and days before the first Sunday are week 0. If 1 January is
            // a Wednesday, (0 + 7 - 3) / 7 = 0, and Sunday the 5th gives (4 + 7 - 0) / 7 = 1.
            number((tm.tm_yday + 7 - tm.tm_wday) / 7, 2);
            break;
        case 'w':
            number(tm.tm_wday, 1);
            break;
        case 'W':
            // The same count with weeks starting on Monday: (wday + 6) % 7 renumbers Monday to 0
            // and Sunday to 6. In that same year Sunday the 5th gives (4 + 7 - 6) / 7 = 0 and
            // Monday the 6th gives (5 + 7 - 0) / 7 = 1.
            number((tm.tm_yday + 7 - (tm.tm_wday + 6) % 7) / 7, 2);
            break;
        case 'x':
            if (alternate) {
                text.AppendFormat("%s, %s %d, %d", plat::detail::kWeekdayNames[tm.tm_wday],
                                  plat::detail::kMonthNames[tm.tm_mon], tm.tm_mday, tm.tm_year + 1900);
            } else {
                text.AppendFormat("%02d/%02d/%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100);
            }
            break;
        case 'X':
            text.AppendFormat("%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
            break;
        case 'y':
            number(tm.tm_year % 100, 2);
            break;
        case 'Y':
            number(tm.tm_year + 1900, 4);
            break;
        case 'z':
        case 'Z':
            text += tm.tm_zone ? tm.tm_zone : "";
            break;
        case '%':
            text += '%';
            break;
        default:
            // An unknown conversion is copied with its percent sign; a "#" before it is lost.
            text += '%';
            text += conversion;
            break;
    }
}

CString FormatCalendarTime(const std::tm* tm, LPCTSTR format) {
    CString text;
    // A null tm is how an unshowable time arrives here, and it yields the empty text.
    if (tm == nullptr || format == nullptr) return text;
    for (const char* p = format; *p; ++p) {
        // A percent sign that ends the format is copied as it is.
        if (*p != '%' || p[1] == '\0') {
            text += *p;
            continue;
        }
        bool alternate = p[1] == '#';
        if (alternate) ++p;
        // A format ending in "%#" has no conversion to apply; stopping here keeps the loop from
        // stepping past the terminator.
        if (p[1] == '\0') break;
        AppendTimeField(text, *tm, *++p, alternate);
    }
    return text;
}

// The zone's rules are loaded again only when TZ has changed since they
// were last loaded: mktime and tzset look at the system's zone file on
// every call while TZ is unset.
void FollowZoneChanges() {
    struct Zone {
        std::mutex lock;
        std::optional<std::string> tz;
    };
    // Only its address matters: it differs from any string getenv returns and from the null that
    // means TZ is unset.
    static const char kNotLoaded = 0;
    // The environment's strings are replaced, not changed: the string seen
    // last time is the same zone.
    static std::atomic<const char*> seen{&kNotLoaded};
    // Never destroyed: times are still shown while the process exits.
    static auto* zone = new Zone;
    const char* tz = std::getenv("TZ");
    // The usual path takes no lock: the same pointer as last time means the zone is already
    // loaded.
    if (seen.load(std::memory_order_acquire) == tz) return;
    const std::lock_guard guard(zone->lock);
    const bool loaded = seen.load(std::memory_order_relaxed) != &kNotLoaded;
    // A new pointer may still hold the same text, so the texts are compared before tzset is
    // called.
    if (!loaded || (tz == nullptr ? zone->tz.has_value() : zone->tz != tz)) {
        zone->tz = tz == nullptr ? std::nullopt : std::optional<std::string>(tz);
        tzset();
    }
    // Stored after tzset, so a thread that sees this pointer on the lock-free path also finds the
    // zone loaded.
    seen.store(tz, std::memory_order_release);
}

// Seconds to add to UTC for local time at that moment, or 0 when the conversion fails.
long OffsetAt(time_t time) {
    std::tm local{};
    return localtime_r(&time, &local) != nullptr ? local.tm_gmtoff : 0;
}

// The moment local fields name, as mktime finds it when the zone decides
// on daylight time: the time whose own offset turns it into the fields.
time_t LocalFieldsToTime(std::tm fields) {
    fields.tm_isdst = 0;
    // Reads the fields as if they were UTC; this also rolls a day past the month's end forward.
    const time_t wall = timegm(&fields);
    time_t time = wall - OffsetAt(wall);
    // Near a change of offset the first guess lies on its other side.
    for (int tries = 0; tries < 2; ++tries) {
        // Take a zone going from +1 h to +2 h at 01:00 UTC and the fields 01:30. Read as UTC they
        // lie after the change, so the first guess is 23:30 the day before. The offset there is +1
        // h, which gives 00:30, and the second pass confirms it.
        const time_t next = wall - OffsetAt(time);
        if (next == time) break;
        time = next;
    }
    return time;
}

}  // namespace

CTime CTime::GetCurrentTime() { return CTime(static_cast<time_t>(plat::Clock::UnixTime())); }

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) : m_time(-1) {
    // Returning early leaves the -1 set by the initialiser. The day is checked only against 31, so
    // 31 April passes and becomes 1 May.
    if (year < 1900 || !InRange(month, 1, 12) || !InRange(day, 1, 31) || !InRange(hour, 0, 23) ||
        !InRange(minute, 0, 59) || !InRange(second, 0, 59)) {
        return;
    }
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = dst;
    FollowZoneChanges();
    // A daylight flag given is left to mktime, which shifts the time to it.
    m_time = dst < 0 ? LocalFieldsToTime(tm) : std::mktime(&tm);
}

std::tm* CTime::GetLocalTm(std::tm* tm) const {
    if (tm == nullptr || !IsShowableTime(m_time)) return nullptr;
    FollowZoneChanges();
    return localtime_r(&m_time, tm);
}

std::tm* CTime::GetGmtTm(std::tm* tm) const {
    if (tm == nullptr || !IsShowableTime(m_time)) return nullptr;
    return gmtime_r(&m_time, tm);
}

// The offset turns tm's numbering into the shown one, such as month 0 into 1. It is not added on
// failure, so an unshowable year reads 0, not 1900.
int CTime::LocalField(int std::tm::*field, int offset) const {
    std::tm tm{};
    return GetLocalTm(&tm) ? tm.*field + offset : 0;
}

int CTime::GetYear() const { return LocalField(&std::tm::tm_year, 1900); }
int CTime::GetMonth() const { return LocalField(&std::tm::tm_mon, 1); }
int CTime::GetDay() const { return LocalField(&std::tm::tm_mday, 0); }
int CTime::GetHour() const { return LocalField(&std::tm::tm_hour, 0); }
int CTime::GetMinute() const { return LocalField(&std::tm::tm_min, 0); }
int CTime::GetSecond() const { return LocalField(&std::tm::tm_sec, 0); }
int CTime::GetDayOfWeek() const { return LocalField(&std::tm::tm_wday, 1); }

CString CTime::Format(LPCTSTR format) const {
    std::tm tm{};
    return FormatCalendarTime(GetLocalTm(&tm), format);
}

CString CTime::FormatGmt(LPCTSTR format) const {
    std::tm tm{};
    return FormatCalendarTime(GetGmtTm(&tm), format);
}
