#pragma once
// The input state a thread keeps for itself: focus, active window, the
// keyboard state its messages saw, mouse-leave tracking, the last click
// for double clicks and the last retrieved message. Touched only by the
// owning thread.

#include <string>

#include "platform/win/KeyboardState.h"
#include "platform/win/WinMessages.h"

namespace plat::detail {

struct ThreadInputState {
    HWND focus;
    HWND active;
    KeyboardState keys;
    // Alt went down (and reached the default handling, so no menu loop
    // took it) and no other key or button since: its release opens the
    // menu bar.
    bool altAlone = false;

    HWND trackLeave;
    bool trackNonClient = false;

    HWND lastClickWindow;
    UINT lastClickMessage = 0;
    DWORD lastClickTime = 0;
    POINT lastClickPoint;

    // The input method's pre-edit text of the last WM_IME_COMPOSITION.
    std::string composition;

    DWORD lastMessageTime = 0;
    POINT lastMessagePoint;
    // Nonzero while the running window procedure serves another thread's send.
    bool inCrossThreadSend = false;
};

}  // namespace plat::detail
