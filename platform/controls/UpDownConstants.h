#pragma once
// The "msctls_updown32" window class: a pair of arrow buttons that step a
// position through a range, faster the longer one is held. Each step is
// first offered to the parent as UDN_DELTAPOS (a non-zero answer refuses
// it), then told as WM_VSCROLL (WM_HSCROLL with UDS_HORZ) with
// SB_THUMBPOSITION and the position in the high word; the release ends
// with SB_ENDSCROLL. A buddy window can show the position as its text.

#include "platform/base/WinTypes.h"
#include "platform/controls/NotifyStructs.h"

inline constexpr char UPDOWN_CLASS[] = "msctls_updown32";

// WRAP goes round past the ends; SETBUDDYINT keeps the buddy's text the
// position (with thousands separators unless NOTHOUSANDS); ALIGNRIGHT and
// ALIGNLEFT put the control at that edge of the buddy, which gives up the
// room; AUTOBUDDY takes the window before it in the z-order as buddy.
inline constexpr DWORD UDS_WRAP = 0x0001;
inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
inline constexpr DWORD UDS_ALIGNLEFT = 0x0008;
inline constexpr DWORD UDS_AUTOBUDDY = 0x0010;
inline constexpr DWORD UDS_ARROWKEYS = 0x0020;
inline constexpr DWORD UDS_HORZ = 0x0040;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

// SETRANGE: lParam MAKELONG(upper, lower), 16-bit; the up arrow moves
// towards upper. GETPOS answers the position in the low word and a
// non-zero high word when the buddy's text is no number. SETBUDDY
// answers the previous buddy; SETACCEL takes wParam UDACCELs sorted by
// their seconds; SETBASE 10 or 16 for the buddy's text.
inline constexpr UINT UDM_SETRANGE = 0x0465;
inline constexpr UINT UDM_GETRANGE = 0x0466;
inline constexpr UINT UDM_SETPOS = 0x0467;
inline constexpr UINT UDM_GETPOS = 0x0468;
inline constexpr UINT UDM_SETBUDDY = 0x0469;
inline constexpr UINT UDM_GETBUDDY = 0x046A;
inline constexpr UINT UDM_SETACCEL = 0x046B;
inline constexpr UINT UDM_GETACCEL = 0x046C;
inline constexpr UINT UDM_SETBASE = 0x046D;
inline constexpr UINT UDM_GETBASE = 0x046E;
inline constexpr UINT UDM_SETRANGE32 = 0x046F;
inline constexpr UINT UDM_GETRANGE32 = 0x0470;
inline constexpr UINT UDM_SETPOS32 = 0x0471;
inline constexpr UINT UDM_GETPOS32 = 0x0472;

inline constexpr UINT UDN_FIRST = 0u - 721u;
inline constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};
using LPNMUPDOWN = NMUPDOWN*;

// After nSec seconds held, steps of nInc.
struct UDACCEL {
    UINT nSec = 0;
    UINT nInc = 0;
};
