#pragma once
// A press on a scroll bar (a window's or a control's), tracked until the
// button is released: an arrow or page area scrolls at once and again
// every 50 ms after a first 200 ms while the pointer stays on it (a page
// area stops once the thumb reaches the pointer); the thumb follows the
// pointer with SB_THUMBTRACK, then SB_THUMBPOSITION; SB_ENDSCROLL ends it.
// Window bars notify the window itself, controls their parent with the
// control in lParam.

#include "platform/base/Handle.h"
#include "platform/win/detail/CaptureLoop.h"
#include "platform/win/detail/ScrollBarGeometry.h"

namespace plat::detail {

class ScrollBarTracker {
public:
    struct State {
        HWND hwnd;
        int bar = 0;
        ScrollBarPart part = ScrollBarPart::None;
        // The pointer is over the pressed part.
        bool pressed = false;
        int trackPos = 0;
    };

    // The calling thread's tracking of that bar, for painters; null when
    // the bar is not being tracked.
    static const State* ActiveFor(HWND hwnd, int bar);

    // A press at a screen point of the bar; Run tracks it to the release.
    ScrollBarTracker(HWND hwnd, int bar, POINT pressedAt);
    void Run();

private:
    // What the bar is like now, in screen coordinates.
    struct Bar {
        RECT screenRect{};
        ScrollBarState state;
        bool vertical = true;
        bool live = false;
    };
    static Bar BarOf(HWND hwnd, int bar);
    static ScrollBarGeometry GeometryOf(const Bar& bar);

    CaptureStep Step(const MSG& msg);
    bool PointerOnPart();
    void FollowPointer();
    void Repeat();
    void DragThumb();
    void Notify(int code, int pos) const;
    void Finish();

    Bar bar_;
    State state_;
    POINT pointer_{};
    // The pointer's distance from the thumb's leading edge at the press.
    int grab_ = 0;
    UINT_PTR timer_ = 0;
};

}  // namespace plat::detail
