#pragma once
// Paints a scroll bar (a window's or a control's): arrow buttons, the
// shaft, the pressed page area darkened, and the thumb at the position,
// or at the track position while the thumb is dragged.

#include "platform/base/Handle.h"
#include "platform/win/detail/ScrollBarGeometry.h"

namespace plat::detail {

class ScrollBarPainter {
public:
    struct Look {
        bool vertical = true;
        // False greys the whole bar (a disabled window or control).
        bool enabled = true;
        ScrollBarPart pressed = ScrollBarPart::None;
        // Where a dragged thumb is, when it is.
        const int* trackPos = nullptr;
    };

    // How a bar shows now: pressed and dragged as its tracking has it.
    static Look LookOf(HWND hwnd, int bar, bool vertical, bool enabled);
    static void Paint(HDC hdc, const RECT& bar, const ScrollBarState& state, const Look& look);
    // Whether the bar takes input: enabled and not both arrows switched off.
    static bool IsLive(const ScrollBarState& state, bool enabled);
};

}  // namespace plat::detail
