#pragma once
// Trading minutes of a market: a minute index counts the minutes of the
// day's trading periods (of the type's clamped sub-market record) from
// the first open; clock minutes count from midnight.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/core/CTime.h"

// The clock minute of a minute index, using the first two trading periods;
// sets *nextDay when the first period runs to midnight (a night market).
// 0 without a table.
int MinuteIndexToClock(WORD marketType, int minuteIndex, BOOL* nextDay);
// The clock time of a minute index as "hh:mm".
CString MinuteIndexClockText(WORD marketType, int minuteIndex);
// The minute index of a clock time given as hours * 100 + minutes; 0 when
// no trading period holds it.
int ClockToMinuteIndex(WORD marketType, int hhmm);
// The calendar time of a minute index on the market's trading date; with
// snap, the last ten minutes (and beyond) become the close. FALSE without
// a table or beyond the last trading period.
BOOL MinuteIndexToTime(CTime& time, WORD marketType, int minuteIndex, BOOL snap);
// A local time with a day or month out of range taken as 1 and a year
// outside 1970-2038 as the current year; hours and minutes past the day
// carry into the next day.
CTime MakeTime(int year, int month, int day, int hour, int minute, int second, int daylight);
