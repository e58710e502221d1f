#pragma once
// The default non-client area of a window: its borders (sizing frame,
// dialog frame or thin border, plus client and static edges), caption
// with its buttons, menu bar and scroll bars, as the default handling of
// WM_NCCALCSIZE, WM_NCHITTEST and WM_NCPAINT and AdjustWindowRectEx
// measure them.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

namespace plat {
struct WindowObject;
}  // namespace plat

namespace plat::detail {

// Where each part lies, in window coordinates; absent parts are empty.
struct NonClientLayout {
    RECT window{};
    RECT client{};
    // The sizing, dialog or thin border, and the client and static edges
    // inside it, below the caption and menu bar.
    int border = 0;
    int edge = 0;
    // The caption band (without the line under it) and its parts.
    RECT caption{};
    RECT systemMenu{};
    RECT minimizeButton{};
    RECT maximizeButton{};
    RECT closeButton{};
    RECT helpButton{};
    RECT menuBar{};
    // The scroll bars sit against the client area, the size box in the
    // corner between them.
    RECT vScroll{};
    RECT hScroll{};
    RECT sizeBox{};
};

class NonClientArea {
public:
    // Thickness of each side taken by borders and edges.
    static RECT BorderInsets(DWORD style, DWORD exStyle);
    // Borders plus caption and menu bar, and scroll bars when asked.
    static RECT Insets(DWORD style, DWORD exStyle, bool menu, bool scrollBars);
    // The client rectangle of a window rectangle (same coordinates); empty
    // for a minimised window.
    static RECT ClientFor(const RECT& windowRect, DWORD style, DWORD exStyle, bool menu);
    // Whether the frame shows the window's menu (the caller holds the
    // table lock).
    static bool HasMenuBar(const WindowObject& window);
    // The parts of the window's frame (the caller holds the table lock).
    static NonClientLayout LayoutOf(const WindowObject& window);
    // The hit-test code of a screen point for the window.
    static int HitTest(HWND hwnd, POINT pt);
};

}  // namespace plat::detail
