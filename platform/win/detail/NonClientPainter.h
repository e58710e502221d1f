#pragma once
// Paints the default non-client area (NonClientArea's layout): the border
// with its raised edge, the caption in the active or inactive colours with
// icon, title and buttons, the menu bar (through MenuHooks), the client
// and static edges, and the window scroll bars.

#include "platform/base/Handle.h"

namespace plat::detail {

class NonClientPainter {
public:
    // WM_NCPAINT's default: the whole frame, in a DC without the client area.
    static void Paint(HWND hwnd);
    // The whole frame into a DC in window coordinates.
    static void PaintInto(HWND hwnd, HDC windowDc);
    // One window scroll bar (SB_HORZ or SB_VERT) again.
    static void PaintScrollBar(HWND hwnd, int bar);
    // One caption button (its hit-test code), pushed in or not.
    static void PaintCaptionButton(HWND hwnd, int hitTest, bool pushed);
};

}  // namespace plat::detail
