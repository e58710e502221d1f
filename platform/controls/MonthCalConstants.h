#pragma once
// The "SysMonthCal32" window class: one month of days under a title with
// buttons to the months before and after. A click or Enter chooses a day
// (MCN_SELCHANGE, then MCN_SELECT); the arrows move the selection by a
// day or a week, Page Up and Page Down by a month, never out of the
// range. Today is framed.

#include "platform/base/WinTypes.h"

inline constexpr char MONTHCAL_CLASS[] = "SysMonthCal32";

inline constexpr DWORD MCS_NOTODAYCIRCLE = 0x0008;
inline constexpr DWORD MCS_NOTODAY = 0x0010;

// CURSEL: lParam a SYSTEMTIME (SETCURSEL: FALSE for a day out of the
// range). RANGE: lParam two SYSTEMTIMEs, the GDTR_ flags say which hold.
// TODAY: lParam a SYSTEMTIME, a null one for the clock's today again.
// GETMINREQRECT: lParam a RECT that a calendar needs.
inline constexpr UINT MCM_GETCURSEL = 0x1001;
inline constexpr UINT MCM_SETCURSEL = 0x1002;
inline constexpr UINT MCM_GETMINREQRECT = 0x1009;
inline constexpr UINT MCM_SETTODAY = 0x100C;
inline constexpr UINT MCM_GETTODAY = 0x100D;
inline constexpr UINT MCM_GETRANGE = 0x1011;
inline constexpr UINT MCM_SETRANGE = 0x1012;

inline constexpr DWORD GDTR_MIN = 0x0001;
inline constexpr DWORD GDTR_MAX = 0x0002;

// WM_NOTIFY codes (NMSELCHANGE).
inline constexpr UINT MCN_FIRST = 0u - 750u;
inline constexpr UINT MCN_SELCHANGE = MCN_FIRST + 1;
inline constexpr UINT MCN_SELECT = MCN_FIRST + 4;
