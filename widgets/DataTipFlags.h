#pragma once
// The request flags of the data tip (CKxDataTip::ShowTip, ShowDataTip).

#include "platform/base/WinTypes.h"

// The tip stays open while the pointer moves away or clicks elsewhere;
// kept from one request to the next.
inline constexpr DWORD kDataTipLocked = 0x00010000;
// The text is the control's tip of "DialogTip.cfg" (ShowDataTip).
inline constexpr DWORD kDataTipControlTip = 0x00040000;
// Shown at once, and locked.
inline constexpr DWORD kDataTipShowNow = 0x01000000;
// Placed at the given point inside the main window's client area by the
// alignment bits below, after a short delay.
inline constexpr DWORD kDataTipAnchored = 0x02000000;
// Where an anchored tip lies across the point: it starts there (the
// default), ends there, or is centred on it.
inline constexpr DWORD kDataTipStartsAtX = 0x04000000;
inline constexpr DWORD kDataTipEndsAtX = 0x08000000;
inline constexpr DWORD kDataTipCentredOnX = 0x10000000;
inline constexpr DWORD kDataTipStartsAtY = 0x20000000;
inline constexpr DWORD kDataTipEndsAtY = 0x40000000;
inline constexpr DWORD kDataTipCentredOnY = 0x80000000;
