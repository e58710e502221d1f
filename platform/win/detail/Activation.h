#pragma once
// Activation, focus and capture of the calling thread's windows, with the
// Win32 message sequences: the window losing activation gets
// WM_NCACTIVATE(FALSE) and WM_ACTIVATE(WA_INACTIVE), the window gaining it
// comes to the top and gets WM_NCACTIVATE(TRUE) and WM_ACTIVATE (whose
// default handling gives it the focus); a focus change sends WM_KILLFOCUS
// to the old window, then WM_SETFOCUS to the new one.

#include "platform/base/Handle.h"

namespace plat::detail {

class Activation {
public:
    // Makes a top-level window of the calling thread (or none) its active
    // window; how is WA_ACTIVE or WA_CLICKACTIVE. The previous active window.
    static HWND Activate(HWND hwnd, UINT how);
    // hwnd stops being eligible (hidden, disabled, destroyed): when it is
    // the active window, its owner or the thread's next shown, enabled
    // top-level window becomes active.
    static void ActivateNext(HWND leaving);
    // SetFocus: activates the window's top-level window when needed. The
    // previous focus window; null on failure.
    static HWND SetFocus(HWND hwnd);
    // When the focus lies in hwnd or its descendants it moves to hwnd's
    // parent (for a child) or to no window.
    static void MoveFocusOutOf(HWND hwnd);
    // Capture: SetCapture returns the previous capture window of the
    // thread; the window losing the capture gets WM_CAPTURECHANGED.
    static HWND SetCapture(HWND hwnd);
    static bool ReleaseCapture();
    // Releases the capture when hwnd or a descendant holds it.
    static void ReleaseCaptureIn(HWND hwnd);
    static HWND Capture();
};

}  // namespace plat::detail
