#include "tests/messages/StandInFrames.h"

#include "messages/RegisteredMessages.h"
#include "platform/win/WinStyles.h"

namespace messagestest {

bool StandInPageFrame::Open() {
    return CreateEx(0, nullptr, "page", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, HWND(), HMENU()) != FALSE;
}

LRESULT StandInPageFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Numbers below 0xC000 are ordinary messages and keep their normal handling, except
    // kOpenStockMessage, which lies below that limit but is recorded too.
    if (message < 0xC000 && message != kOpenStockMessage) return CWnd::WindowProc(message, wParam, lParam);
    got_.push_back({message, wParam, lParam});
    return answer_;
}

bool StandInMainFrame::Open() {
    return CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, HWND(), HMENU()) != FALSE;
}

LRESULT StandInMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // When forwarding takes the message, its result is final and CWnd does not see it.
    if (ForwardRegisteredMessage(message, wParam, lParam, result)) return result;
    return CWnd::WindowProc(message, wParam, lParam);
}

void StandInMainFrame::ShowStock(const CString& code, HWND childFrame) {
    shownCodes.push_back(code);
    shownIn.push_back(childFrame);
}

}  // namespace messagestest
