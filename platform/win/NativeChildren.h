#pragma once
// Windows that host a widget of another toolkit (the HTML view): the
// backend places the widget over the window, so it must follow the
// window's rectangle within its top-level window, its visibility (its own
// and its ancestors', and none when siblings above cover it wholly) and
// the keyboard focus. Thread safe.

#include "platform/base/Handle.h"

namespace plat {

class NativeChildren {
public:
    // Makes the window a host and reports its placement.
    static void Attach(HWND hwnd);
    // Reports the hosts whose placement changed since last reported.
    static void Refresh();
    // The focus went to hwnd; reported when it is a host.
    static void FocusChanged(HWND hwnd);
    // A window goes; reported when it was a host.
    static void Destroyed(HWND hwnd);
};

}  // namespace plat
