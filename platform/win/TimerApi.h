#pragma once
// Timers on the platform clock (see TimerTable). Ids are pointer-sized;
// a timer may be killed inside its own WM_TIMER or callback.

#include "platform/win/WindowStructs.h"

// A window timer (hwnd set) or a thread timer (null hwnd: the id may be
// replaced by a new one). The timer's id, 0 for a dead window.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
