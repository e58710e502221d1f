/*
 * Runs a nested message loop, so the caller is blocked until the drag ends, while handlers of
 * dispatched messages still run inside it.
 */
#include "chart/core/DragTrackApi.h"

#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"

void TrackChartDrag(HWND window, const std::function<void(POINT)>& onMove) {
    MSG msg;
    // Tested again before each message, so a handler or onMove that gives up the capture ends the
    // drag.
    while (::GetCapture() == window) {
        if (!::GetMessage(&msg, HWND(), 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_LBUTTONUP ||
            msg.message == WM_RBUTTONDOWN) {
            return;
        }
        if (msg.message != WM_MOUSEMOVE) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
            continue;
        }
        // The coordinates are signed: with the mouse captured, a point left of or above the client
        // area is negative.
        onMove({GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
    }
}
