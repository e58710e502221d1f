#pragma once
// The "ScrollBar" window class: a scroll bar standing as a control of
// its own (SBS_HORZ or SBS_VERT). Its messages (SBM_) and what it tells
// its parent (WM_HSCROLL / WM_VSCROLL with SB_ codes and the control in
// lParam) are those of the SB_CTL bar of ScrollBarApi.h.

#include "platform/win/ScrollBarApi.h"

inline constexpr char WC_SCROLLBAR[] = "ScrollBar";
