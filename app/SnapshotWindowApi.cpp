/*
 * Registers a window class and makes a visible top-level window of it in one call.
 */
#include "app/SnapshotWindowApi.h"

#include "platform/win/WinStyles.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowApi.h"

HWND CreateSnapshotWindow(LPCSTR className, LPCSTR title, DWORD style, int width, int height, int backgroundColour,
                          WNDPROC procedure) {
    WNDCLASS cls;
    cls.lpfnWndProc = procedure;
    // A class background given as a system colour is its index plus 1, so that index 0 differs
    // from a null brush.
    if (backgroundColour != kNoBackground) cls.hbrBackground = HBRUSH(static_cast<DWORD>(backgroundColour + 1));
    cls.lpszClassName = className;
    RegisterClass(&cls);
    return CreateWindowEx(0, className, title, style | WS_VISIBLE, 0, 0, width, height, HWND(), HMENU(), HINSTANCE(),
                          nullptr);
}
