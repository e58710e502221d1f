#pragma once
// One input event as a display reports it, before it is routed to a
// window: a mouse event at a screen point (its message is the client form:
// WM_MOUSEMOVE, WM_LBUTTONDOWN ... WM_MOUSEWHEEL), a key going down or up
// (WM_KEYDOWN / WM_KEYUP), one byte of typed GBK text (WM_CHAR), the
// input method's text being composed (WM_IME_COMPOSITION), or news that
// the pointer went over to another thread's windows (Leave).

#include <cstdint>
#include <string>

#include "platform/base/WinStructs.h"

namespace plat::detail {

struct RawInput {
    enum class Kind : std::uint8_t { Mouse, Key, Char, Composition, Leave };

    Kind kind = Kind::Mouse;
    UINT message = 0;
    POINT pt;
    int wheelDelta = 0;
    int vk = 0;
    BYTE charCode = 0;
    bool extended = false;
    // Composition: the pre-edit text in GBK, empty when it ends.
    std::string text;
    DWORD time = 0;
    // Issued by the queue; identifies the event while it waits.
    std::uint64_t sequence = 0;
};

// The button a mouse message presses (down set) or releases, as a virtual
// key; 0 for other messages.
int MouseButtonOf(UINT message, bool& down);
bool IsMouseButtonDown(UINT message);

}  // namespace plat::detail
