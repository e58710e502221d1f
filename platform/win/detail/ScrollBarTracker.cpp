/*
 * Runs a press on a scroll bar as a modal loop. The constructor fixes the pressed part and where
 * the thumb was grabbed, Run takes the capture and feeds messages to Step, and Finish undoes the
 * setup and sends the closing notifications. The bar is read afresh on each pointer move and timer
 * repeat, because the window notified in between may have changed its range or position. Meanwhile
 * a per-thread pointer to the state lets ActiveFor answer for the bar being tracked.
 */
#include "platform/win/detail/ScrollBarTracker.h"

#include "platform/base/CRect.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTable.h"
#include "platform/win/WindowTreeApi.h"
#include "platform/win/detail/CaptureLoop.h"
#include "platform/win/detail/NonClientArea.h"
#include "platform/win/detail/ScrollBarPainter.h"

namespace plat::detail {
namespace {

constexpr UINT kFirstRepeatDelay = 200;
constexpr UINT kRepeatDelay = 50;

// Points into the running tracker's own state, so it must be cleared before that tracker goes
// away; Finish does so.
thread_local const ScrollBarTracker::State* t_trackedBar = nullptr;

RECT WindowBarRect(HWND hwnd, int bar) {
    auto& table = WindowTable::Instance();
    return table.Read(hwnd, RECT{}, [&](const WindowObject& window) {
        const NonClientLayout layout = NonClientArea::LayoutOf(window);
        const RECT screen = table.ScreenRect(window);
        return RECT(CRect(bar == SB_VERT ? layout.vScroll : layout.hScroll) + CRect(screen).TopLeft());
    });
}

int ScrollCodeOf(ScrollBarPart part) {
    switch (part) {
    case ScrollBarPart::LineUp: return SB_LINEUP;
    case ScrollBarPart::LineDown: return SB_LINEDOWN;
    case ScrollBarPart::PageUp: return SB_PAGEUP;
    // Serves the lower page area; Run leaves early for None and asks for no code for the thumb.
    default: return SB_PAGEDOWN;
    }
}

}  // namespace

const ScrollBarTracker::State* ScrollBarTracker::ActiveFor(HWND hwnd, int bar) {
    const State* state = t_trackedBar;
    return state && state->hwnd == hwnd && state->bar == bar ? state : nullptr;
}

ScrollBarTracker::Bar ScrollBarTracker::BarOf(HWND hwnd, int bar) {
    Bar tracked;
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(hwnd, bar, &info);
    tracked.state = {info.nMin, info.nMax, info.nPage, info.nPos, 0};
    if (bar == SB_CTL) {
        GetClientRect(hwnd, &tracked.screenRect);
        MapWindowPoints(hwnd, HWND(), reinterpret_cast<POINT*>(&tracked.screenRect), 2);
        tracked.vertical = (GetWindowLong(hwnd, GWL_STYLE) & SBS_VERT) != 0;
    } else {
        tracked.screenRect = WindowBarRect(hwnd, bar);
        tracked.vertical = bar == SB_VERT;
        // SCROLLINFO has no field for switched-off arrows, so a window bar's come from the window
        // table; a control's stay 0.
        tracked.state.disabledArrows = WindowTable::Instance().Read(
            hwnd, 0u, [&](const WindowObject& window) { return window.scrollBars[bar].disabledArrows; });
    }
    tracked.live = ScrollBarPainter::IsLive(tracked.state, IsWindowEnabled(hwnd) != FALSE);
    return tracked;
}

ScrollBarGeometry ScrollBarTracker::GeometryOf(const Bar& bar) {
    return ScrollBarGeometry(bar.screenRect, bar.vertical, bar.state, bar.live);
}

ScrollBarTracker::ScrollBarTracker(HWND hwnd, int bar, POINT pressedAt) : bar_(BarOf(hwnd, bar)) {
    const ScrollBarGeometry geometry = GeometryOf(bar_);
    state_.hwnd = hwnd;
    state_.bar = bar;
    state_.part = geometry.HitTest(pressedAt);
    state_.pressed = true;
    state_.trackPos = bar_.state.pos;
    pointer_ = pressedAt;
    // If the thumb starts at 40 and is pressed at 46, the grab is 6; a later move to 56 then
    // places the thumb's start at 50 instead of jumping it to the pointer.
    grab_ = geometry.Along(pressedAt) - geometry.ThumbStartFor(bar_.state.pos);
}

void ScrollBarTracker::Run() {
    if (!bar_.live || state_.part == ScrollBarPart::None) return;
    // Set before the first notification and redraw, so that painting during either already finds
    // the bar tracked.
    t_trackedBar = &state_;
    SetCapture(state_.hwnd);
    if (state_.part != ScrollBarPart::Thumb) {
        Notify(ScrollCodeOf(state_.part), 0);
        // With no window the timer gets a fresh id, which Step needs to tell it from the thread's
        // other timers. It starts after the first notification, so time spent in the handler does
        // not shorten the delay.
        timer_ = SetTimer(HWND(), 0, kFirstRepeatDelay, nullptr);
    }
    RedrawScrollBar(state_.hwnd, state_.bar);
    RunCaptureLoop(state_.hwnd, [this](const MSG& msg) { return Step(msg); });
    Finish();
}

CaptureStep ScrollBarTracker::Step(const MSG& msg) {
    if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == timer_) {
        Repeat();
        return CaptureStep::Drop;
    }
    if (msg.message == WM_MOUSEMOVE) {
        pointer_ = msg.pt;
        if (state_.part == ScrollBarPart::Thumb) {
            DragThumb();
        } else {
            FollowPointer();
        }
        return CaptureStep::Drop;
    }
    if (msg.message == WM_LBUTTONUP) return CaptureStep::End;
    // Other key and mouse input is swallowed during the press, while messages such as paints and
    // other timers still reach their windows.
    return IsKeyOrMouseMessage(msg.message) ? CaptureStep::Drop : CaptureStep::Dispatch;
}

// Whether the pointer is over the pressed part as the bar is now.
bool ScrollBarTracker::PointerOnPart() {
    // The last notification may have moved the thumb, which changes what lies under a pointer that
    // has not moved.
    bar_ = BarOf(state_.hwnd, state_.bar);
    return GeometryOf(bar_).HitTest(pointer_) == state_.part;
}

void ScrollBarTracker::FollowPointer() {
    const bool pressed = PointerOnPart();
    if (pressed == state_.pressed) return;
    state_.pressed = pressed;
    RedrawScrollBar(state_.hwnd, state_.bar);
}

void ScrollBarTracker::Repeat() {
    // Setting the same id again replaces the first delay with the shorter period. The timer keeps
    // running while the pointer is off the part, so scrolling resumes when it returns.
    SetTimer(HWND(), timer_, kRepeatDelay, nullptr);
    if (PointerOnPart()) Notify(ScrollCodeOf(state_.part), 0);
}

void ScrollBarTracker::DragThumb() {
    bar_ = BarOf(state_.hwnd, state_.bar);
    const ScrollBarGeometry geometry = GeometryOf(bar_);
    const int pos = geometry.PositionFor(geometry.Along(pointer_) - grab_);
    if (pos == state_.trackPos) return;
    // Stored before notifying, so a handler that looks up the tracking sees the new position.
    state_.trackPos = pos;
    Notify(SB_THUMBTRACK, pos);
    RedrawScrollBar(state_.hwnd, state_.bar);
}

void ScrollBarTracker::Notify(int code, int pos) const {
    const UINT message = bar_.vertical ? WM_VSCROLL : WM_HSCROLL;
    // Only the low 16 bits of the position fit: 70000 arrives as 4464, so handlers of larger
    // ranges need the track position instead.
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos));
    if (state_.bar == SB_CTL) {
        SendMessage(GetParent(state_.hwnd), message, wParam, static_cast<LPARAM>(state_.hwnd.value));
    } else {
        SendMessage(state_.hwnd, message, wParam, 0);
    }
}

void ScrollBarTracker::Finish() {
    if (timer_) KillTimer(HWND(), timer_);
    // A handler may have moved the capture to another window, which must then keep it.
    if (GetCapture() == state_.hwnd) ReleaseCapture();
    // The track position stays readable while SB_THUMBPOSITION is handled.
    if (state_.part == ScrollBarPart::Thumb) Notify(SB_THUMBPOSITION, state_.trackPos);
    // Cleared before the last notification and redraw, so both find the bar no longer tracked.
    t_trackedBar = nullptr;
    Notify(SB_ENDSCROLL, 0);
    RedrawScrollBar(state_.hwnd, state_.bar);
}

}  // namespace plat::detail
