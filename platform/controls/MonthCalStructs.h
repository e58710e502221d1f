#pragma once
// The records of the month calendar and the date and time picker: a
// calendar time, and what the calendar tells its parent of a selection.

#include "platform/base/WinTypes.h"
#include "platform/controls/NotifyStructs.h"

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    // 0 = Sunday; filled in by the controls, ignored when set.
    WORD wDayOfWeek = 0;
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};
using LPSYSTEMTIME = SYSTEMTIME*;

// MCN_SELCHANGE and MCN_SELECT: the selected day is both ends.
struct NMSELCHANGE {
    NMHDR nmhdr;
    SYSTEMTIME stSelStart;
    SYSTEMTIME stSelEnd;
};
using LPNMSELCHANGE = NMSELCHANGE*;
