#pragma once
// Creating and destroying windows, and the default window procedure.
//
// CreateWindowEx sends, in order: WM_GETMINMAXINFO (not to children),
// WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE, then shows
// the window when WS_VISIBLE was asked for (WM_SHOWWINDOW ...). A CBT hook
// sees the window before any message. DestroyWindow hides the window,
// destroys the windows it owns, sends WM_DESTROY to it and then to its
// children (parent first), then WM_NCDESTROY to the children and last to
// the window; a window may destroy itself, or its parent, from inside its
// own handlers. Handles are never reused, so IsWindow is false for a
// destroyed window, from any thread.

#include "platform/win/WinMessages.h"
#include "platform/win/WindowStructs.h"

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
// FALSE for a dead window, one being destroyed, or another thread's window.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace plat {

// Destroys every window of the thread (at its end).
void DestroyThreadWindows(DWORD threadId);

}  // namespace plat
