#pragma once
// The default non-client area of a window: its borders (sizing frame,
// dialog frame or thin border, plus client and static edges), caption,
// menu bar and scroll bars, as the default handling of WM_NCCALCSIZE and
// WM_NCHITTEST and AdjustWindowRectEx measure them.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

namespace plat {

class NonClientArea {
public:
    // Thickness of each side taken by borders and edges.
    static RECT BorderInsets(DWORD style, DWORD exStyle);
    // Borders plus caption and menu bar, and scroll bars when asked.
    static RECT Insets(DWORD style, DWORD exStyle, bool menu, bool scrollBars);
    // The client rectangle of a window rectangle (same coordinates); empty
    // for a minimised window.
    static RECT ClientFor(const RECT& windowRect, DWORD style, DWORD exStyle, bool menu);
    // The hit-test code of a screen point for the window.
    static int HitTest(HWND hwnd, POINT pt);
};

}  // namespace plat
