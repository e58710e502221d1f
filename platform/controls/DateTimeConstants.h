#pragma once
// The "SysDateTimePick32" window class: a date (or time) shown in a
// format, edited field by field from the keyboard (Left and Right choose
// the field, Up and Down step it, digits type it, Home and End take its
// ends), or chosen in a month calendar dropped down below it (F4,
// Alt+Down or its button), or stepped by up and down buttons
// (DTS_UPDOWN). With DTS_SHOWNONE a check box says whether it holds a
// date at all (Space toggles it). It never leaves its range. Each change
// the user makes is told to the parent as DTN_DATETIMECHANGE.

#include "platform/base/WinTypes.h"
#include "platform/controls/MonthCalConstants.h"
#include "platform/controls/MonthCalStructs.h"

inline constexpr char DATETIMEPICK_CLASS[] = "SysDateTimePick32";

inline constexpr DWORD DTS_UPDOWN = 0x0001;
inline constexpr DWORD DTS_SHOWNONE = 0x0002;
// The formats without DTM_SETFORMAT: "yyyy/M/d", "yyyy'年'M'月'd'日'",
// "H:mm:ss".
inline constexpr DWORD DTS_SHORTDATEFORMAT = 0x0000;
inline constexpr DWORD DTS_LONGDATEFORMAT = 0x0004;
inline constexpr DWORD DTS_TIMEFORMAT = 0x0009;
// The calendar drops down at the right edge.
inline constexpr DWORD DTS_RIGHTALIGN = 0x0020;

// GETSYSTEMTIME: lParam a SYSTEMTIME, answers GDT_VALID, or GDT_NONE when
// the box is unchecked. SETSYSTEMTIME: wParam GDT_VALID or GDT_NONE; an
// impossible time is refused (FALSE), one outside the range is ignored.
// RANGE: as the month calendar's. SETFORMAT: lParam the format, null for
// the style's. GETMONTHCAL: the dropped calendar, or null.
inline constexpr UINT DTM_GETSYSTEMTIME = 0x1001;
inline constexpr UINT DTM_SETSYSTEMTIME = 0x1002;
inline constexpr UINT DTM_GETRANGE = 0x1003;
inline constexpr UINT DTM_SETRANGE = 0x1004;
inline constexpr UINT DTM_SETFORMAT = 0x1005;
inline constexpr UINT DTM_GETMONTHCAL = 0x1008;

inline constexpr LRESULT GDT_ERROR = -1;
inline constexpr LRESULT GDT_VALID = 0;
inline constexpr LRESULT GDT_NONE = 1;

// WM_NOTIFY codes.
inline constexpr UINT DTN_FIRST = 0u - 760u;
inline constexpr UINT DTN_DATETIMECHANGE = DTN_FIRST + 1;
inline constexpr UINT DTN_DROPDOWN = DTN_FIRST + 6;
inline constexpr UINT DTN_CLOSEUP = DTN_FIRST + 7;

struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    // GDT_VALID or GDT_NONE.
    DWORD dwFlags = 0;
    SYSTEMTIME st;
};
using LPNMDATETIMECHANGE = NMDATETIMECHANGE*;
