#pragma once
// Where input from a display (or a test) enters the window manager. Any
// thread may call these, the GTK display thread included: they never
// wait for an application thread. Each event updates the cursor and the
// physical key state, then goes to the queue of the thread that owns its
// target: the capture window's thread, else, for mouse events, the thread
// that got the press while a button is held and otherwise the thread of
// the top-level window under the pointer, and the foreground window's
// thread for wheel, keys and text. That thread routes it to a window when
// it takes it from its queue, as real input.

#include <string_view>

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

namespace plat {

class InputRouter {
public:
    // A mouse event at a screen point; message is the client form
    // (WM_MOUSEMOVE, WM_LBUTTONDOWN ... WM_MOUSEWHEEL, which uses the
    // cursor position and wheelDelta).
    static void Mouse(UINT message, POINT screenPoint, int wheelDelta = 0);
    static void Key(int vk, bool down, bool extended = false);
    // Typed text in GBK: one WM_CHAR per byte, so a double-byte character
    // arrives as its lead byte and then its trail byte.
    static void Text(std::string_view gbk);
    // The input method's pre-edit text in GBK (empty: composing ended):
    // WM_IME_COMPOSITION to the focus, which reads the text with
    // ImmGetCompositionString.
    static void Composition(std::string_view gbk);
    // The desktop gave a top-level window a new screen rectangle (its
    // window manager moved, sized or maximised it, or another program
    // asked it to): the window's thread applies it with SetWindowPos,
    // without activation, when it takes the notice from its queue, so
    // WM_WINDOWPOSCHANGED, WM_MOVE and WM_SIZE follow as after a move of
    // its own.
    static void Placed(HWND topLevel, const RECT& screenRect);
};

}  // namespace plat
