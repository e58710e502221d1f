/*
 * Holds a span as one signed count of seconds and works out days, hours, minutes and seconds on
 * demand. Each part below days is the total in its unit less the larger unit's total converted
 * back, so the parts add up to the stored count again.
 */
#pragma once
// A signed span of seconds, as the framework's CTimeSpan.

#include <compare>
#include <ctime>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(time_t seconds) : m_timeSpan(seconds) {}
    // Parts are not range-checked but summed, so 25 hours read back as 1 day and 1 hour. Widening
    // days first keeps the product out of LONG arithmetic.
    CTimeSpan(LONG days, int hours, int minutes, int seconds)
        : m_timeSpan(((static_cast<time_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

    // Division truncates toward zero, so a negative span has negative parts: -90 seconds gives -1
    // minute and -30 seconds.
    LONGLONG GetDays() const { return m_timeSpan / (24 * 3600); }
    LONGLONG GetTotalHours() const { return m_timeSpan / 3600; }
    LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_timeSpan / 60; }
    LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_timeSpan; }
    LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
    time_t GetTimeSpan() const { return m_timeSpan; }

    CTimeSpan operator+(CTimeSpan span) const { return CTimeSpan(m_timeSpan + span.m_timeSpan); }
    CTimeSpan operator-(CTimeSpan span) const { return CTimeSpan(m_timeSpan - span.m_timeSpan); }
    CTimeSpan& operator+=(CTimeSpan span) {
        m_timeSpan += span.m_timeSpan;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan span) {
        m_timeSpan -= span.m_timeSpan;
        return *this;
    }
    friend bool operator==(CTimeSpan a, CTimeSpan b) = default;
    friend auto operator<=>(CTimeSpan a, CTimeSpan b) = default;

    // %D days, %H hours (00-23), %M minutes, %S seconds, %% a percent sign;
    // other characters are copied.
    CString Format(LPCTSTR format) const;

private:
    time_t m_timeSpan = 0;
};
