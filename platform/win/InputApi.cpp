/*
 * Implements the Win32 calls for focus, activation, capture, key state and the cursor as a thin
 * layer that keeps no state of its own. Per-thread calls read or write the input state in the
 * calling thread's queue, and desktop-wide ones go to the InputState singleton. Changes of focus,
 * activation and capture go through detail::Activation. Moving or clipping the cursor also tells
 * the current Backend, and a move is fed back through InputRouter as mouse input.
 */
#include "platform/win/InputApi.h"

#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/Backend.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputRouter.h"
#include "platform/win/InputState.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTable.h"
#include "platform/win/WindowTreeApi.h"
#include "platform/win/detail/Activation.h"

namespace plat {
namespace {

detail::ThreadInputState& CallingThreadInput() { return ThreadQueue::Current().Input(); }

// Whether the pointer is over the window's tracked part.
bool PointerIsOver(HWND hwnd, bool nonClient) {
    const POINT pt = InputState::Instance().CursorPos();
    if (WindowFromPoint(pt) != hwnd) return false;
    // The cast to WORD keeps the low 16 bits, so a screen coordinate of -5 travels as 0xFFFB. The
    // result is true for HTCLIENT when nonClient is false, and for another hit code when it is
    // true.
    const bool client = SendMessage(hwnd, WM_NCHITTEST, 0,
                                    MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y))) == HTCLIENT;
    return client != nonClient;
}

}  // namespace
}  // namespace plat

HWND SetFocus(HWND hwnd) { return plat::detail::Activation::SetFocus(hwnd); }

HWND GetFocus() { return plat::CallingThreadInput().focus; }

HWND SetActiveWindow(HWND hwnd) {
    // A child window cannot be the active window; the call then returns null and leaves activation
    // as it was.
    if (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) return HWND();
    return plat::detail::Activation::Activate(hwnd, WA_ACTIVE);
}

HWND GetActiveWindow() { return plat::CallingThreadInput().active; }

BOOL SetForegroundWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return FALSE;
    HWND top = GetAncestor(hwnd, GA_ROOT);
    // The activation runs on the thread that owns the top-level window, which need not be the
    // caller's. The lambda answers TRUE, so a zero result can only mean that it did not run to its
    // end.
    return plat::RunOnWindowThread(top,
                                   [top] {
                                       plat::detail::Activation::Activate(top, WA_ACTIVE);
                                       return LRESULT{TRUE};
                                   })
               ? TRUE
               : FALSE;
}

HWND GetForegroundWindow() { return plat::InputState::Instance().Foreground(); }

HWND SetCapture(HWND hwnd) { return plat::detail::Activation::SetCapture(hwnd); }

BOOL ReleaseCapture() { return plat::detail::Activation::ReleaseCapture() ? TRUE : FALSE; }

HWND GetCapture() { return plat::detail::Activation::Capture(); }

SHORT GetKeyState(int vk) { return plat::CallingThreadInput().keys.KeyState(vk); }

SHORT GetAsyncKeyState(int vk) { return plat::InputState::Instance().AsyncKeyState(vk); }

BOOL GetKeyboardState(BYTE* state) {
    if (!state) return FALSE;
    plat::CallingThreadInput().keys.CopyTo(state);
    return TRUE;
}

BOOL SetKeyboardState(const BYTE* state) {
    if (!state) return FALSE;
    // Only this thread's key table is replaced; GetAsyncKeyState reads InputState and does not see
    // the change.
    plat::CallingThreadInput().keys.CopyFrom(state);
    return TRUE;
}

BOOL GetCursorPos(POINT* pt) {
    if (!pt) return FALSE;
    *pt = plat::InputState::Instance().CursorPos();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    const POINT pt = plat::InputState::Instance().MoveCursor({x, y});
    // Backend and router get the confined point, not the arguments: with no clip set, x = -10
    // arrives as 0.
    plat::Backend::Current()->CursorMoved(pt);
    // A moved cursor is a mouse move, as on the real desktop.
    plat::InputRouter::Mouse(WM_MOUSEMOVE, pt);
    return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
    auto& state = plat::InputState::Instance();
    state.SetClip(rect ? std::optional<RECT>(*rect) : std::nullopt);
    const auto clip = state.Clip();
    plat::Backend::Current()->CursorClipped(clip ? &*clip : nullptr);
    return TRUE;
}

BOOL GetClipCursor(RECT* rect) {
    if (!rect) return FALSE;
    const auto clip = plat::InputState::Instance().Clip();
    *rect = clip ? *clip : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return TRUE;
}

UINT GetDoubleClickTime() { return plat::InputState::Instance().DoubleClickTime(); }

BOOL SetDoubleClickTime(UINT ms) {
    plat::InputState::Instance().SetDoubleClickTime(ms == 0 ? 500 : ms);
    return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
    auto& input = plat::CallingThreadInput();
    if (track->dwFlags & TME_QUERY) {
        track->dwFlags = input.trackLeave ? TME_LEAVE | (input.trackNonClient ? TME_NONCLIENT : 0) : 0;
        track->hwndTrack = input.trackLeave;
        return TRUE;
    }
    if (!(track->dwFlags & TME_LEAVE)) return TRUE;
    const bool nonClient = (track->dwFlags & TME_NONCLIENT) != 0;
    if (track->dwFlags & TME_CANCEL) {
        // A cancel that names another window leaves the current tracking alone.
        if (input.trackLeave == track->hwndTrack) input.trackLeave = HWND();
        return TRUE;
    }
    if (!IsWindow(track->hwndTrack)) return FALSE;
    if (!plat::PointerIsOver(track->hwndTrack, nonClient)) {
        // The pointer is already outside the part asked for, so the leave message is posted now
        // and no tracking is recorded.
        PostMessage(track->hwndTrack, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    // Each thread has one tracking slot, so a new request replaces the one before it, even for
    // another window.
    input.trackLeave = track->hwndTrack;
    input.trackNonClient = nonClient;
    return TRUE;
}
