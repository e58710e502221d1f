#pragma once
// A point in time as seconds since 1970 (UTC), shown in local time, as the
// framework's CTime. "Now" is the platform clock, so tests run it on
// virtual time. Like the framework, times before 1970 or after the year
// 3000 cannot be shown: their parts read 0 and Format gives an empty text.

#include <compare>
#include <ctime>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/core/CTimeSpan.h"

class CTime {
public:
    static CTime GetCurrentTime();

    CTime() = default;
    CTime(time_t time) : m_time(time) {}
    // Local time; fields outside the framework's ranges (year from 1900,
    // month 1-12, day 1-31, hour 0-23, minute and second 0-59) give the
    // invalid time -1; a day past the month's end rolls into the next month.
    // dst: 0 standard time, > 0 daylight time, < 0 as the zone decides.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);

    time_t GetTime() const { return m_time; }
    // Null when the time cannot be shown.
    std::tm* GetLocalTm(std::tm* tm) const;
    std::tm* GetGmtTm(std::tm* tm) const;

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    // 1 = Sunday ... 7 = Saturday.
    int GetDayOfWeek() const;

    // strftime conversions with the C locale's names (%a %A %b %B %c %d %H
    // %I %j %m %M %p %S %U %w %W %x %X %y %Y %z %Z %%; "#" drops leading
    // zeros, and gives the long forms of %c and %x).
    CString Format(LPCTSTR format) const;
    CString FormatGmt(LPCTSTR format) const;

    CTimeSpan operator-(CTime time) const { return CTimeSpan(m_time - time.m_time); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan()); }
    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
    CTime& operator+=(CTimeSpan span) {
        m_time += span.GetTimeSpan();
        return *this;
    }
    CTime& operator-=(CTimeSpan span) {
        m_time -= span.GetTimeSpan();
        return *this;
    }
    friend bool operator==(CTime a, CTime b) = default;
    friend auto operator<=>(CTime a, CTime b) = default;

private:
    int LocalField(int std::tm::*field, int offset) const;

    time_t m_time = 0;
};
