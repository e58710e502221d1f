#pragma once
// The work behind SetWindowPos and ShowWindow, always on the window's own
// thread (another thread's call is run there).

#include "platform/win/WindowStructs.h"

namespace plat::detail {

class WindowPositioner {
public:
    // stateChanged: the window was just minimised, maximised or restored,
    // so WM_SIZE goes out even when the size stays.
    static bool SetPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags,
                       bool stateChanged = false);
    // Whether the window was visible before.
    static bool Show(HWND hwnd, int command);
    // WM_SIZE and WM_MOVE for the window's current client area.
    static void SendSize(HWND hwnd);
    static void SendMove(HWND hwnd);
    // WM_GETMINMAXINFO, with the defaults filled in first.
    static MINMAXINFO MinMaxInfo(HWND hwnd);
    // The client rectangle WM_NCCALCSIZE gives for a window rectangle in
    // parent coordinates; with pos set, the form used by SetWindowPos.
    static RECT CalcClient(HWND hwnd, const RECT& windowRect, WINDOWPOS* pos);
};

}  // namespace plat::detail
