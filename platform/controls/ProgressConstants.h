#pragma once
// The "msctls_progress32" window class: a bar that fills from the low end
// of a range to the position, in blocks or (PBS_SMOOTH) smoothly, from
// left to right or (PBS_VERTICAL) bottom to top. Positions outside the
// range are taken as its nearest end.

#include "platform/base/WinTypes.h"

inline constexpr char PROGRESS_CLASS[] = "msctls_progress32";

inline constexpr DWORD PBS_SMOOTH = 0x01;
inline constexpr DWORD PBS_VERTICAL = 0x04;

// SETRANGE takes and gives 16-bit ends as MAKELPARAM(low, high);
// SETRANGE32 takes the ends in wParam and lParam, GETRANGE fills a PBRANGE
// and answers its low end (wParam TRUE) or high end. SETPOS, DELTAPOS and
// STEPIT answer the previous position; STEPIT starts again from the low
// end when a step passes the high end. The colour messages answer the
// previous colour; CLR_DEFAULT is the system's.
inline constexpr UINT PBM_SETRANGE = 0x0401;
inline constexpr UINT PBM_SETPOS = 0x0402;
inline constexpr UINT PBM_DELTAPOS = 0x0403;
inline constexpr UINT PBM_SETSTEP = 0x0404;
inline constexpr UINT PBM_STEPIT = 0x0405;
inline constexpr UINT PBM_SETRANGE32 = 0x0406;
inline constexpr UINT PBM_GETRANGE = 0x0407;
inline constexpr UINT PBM_GETPOS = 0x0408;
inline constexpr UINT PBM_SETBARCOLOR = 0x0409;
inline constexpr UINT CCM_SETBKCOLOR = 0x2001;
inline constexpr UINT PBM_SETBKCOLOR = CCM_SETBKCOLOR;

struct PBRANGE {
    int iLow = 0;
    int iHigh = 0;
};
