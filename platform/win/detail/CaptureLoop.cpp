/*
 * Pumps the thread's messages for a drag, testing the capture before each one because a dispatched
 * handler may have released it.
 */
#include "platform/win/detail/CaptureLoop.h"

#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"

namespace plat::detail {

bool RunCaptureLoop(HWND hwnd, const std::function<CaptureStep(const MSG&)>& step) {
    while (GetCapture() == hwnd) {
        MSG msg;
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            // Posted again with its exit code, so that the outer message loop also gets to end.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        switch (step(msg)) {
        case CaptureStep::End: return true;
        case CaptureStep::Dispatch: DispatchMessage(&msg); break;
        case CaptureStep::Drop: break;
        }
    }
    return false;
}

bool IsKeyOrMouseMessage(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

}  // namespace plat::detail
