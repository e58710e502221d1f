/*
 * Tests each message number in an if chain: the compile messages first, then the two that open a
 * stock, then the plain child group. A false return leaves the result untouched and tells the
 * caller that the message was not taken here. Target windows come from the virtual lookups at
 * every call, so no handle is kept between messages. Both send helpers use SendMessage, so the
 * answer is known before the function returns.
 */
#include "messages/MainFrameForwarding.h"

#include <algorithm>

#include "messages/RegisteredMessages.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace {

// Forwarded messages whose result the main frame drops.
bool AnswersZero(UINT message) {
    return message == g_msgWindowDataExchange || message == g_msgDownloadDataOther ||
           message == g_msgZiXunDataRequest;
}

bool IsForwardedToChild(UINT message) {
    // Compares with the variables at each call, because their values exist only after
    // registration.
    for (const UINT forwarded : {g_msgCommData, g_msgCompileDragData, g_msgDownloadKx, g_msgGetZelMain,
                                 g_msgMenuSelect, g_msgDownloadData, g_msgAllMenu}) {
        if (message == forwarded) return true;
    }
    return AnswersZero(message);
}

}  // namespace

bool MainFrameForwarding::ForwardRegisteredMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // WM_NULL is 0, and so is a variable not yet registered or whose registration failed; without
    // this test the two would match.
    if (message == 0) return false;
    if (message == g_msgCompileData) {
        result = wParam == 0 ? AnswerCompileData() : SendToActiveChild(message, wParam, lParam);
    } else if (message == g_msgCompileUpdateData) {
        result = SendToOtherFrames(message, wParam, lParam);
    } else if (message == g_msgOpenStockByNumber || message == kOpenStockMessage) {
        OpenStockByNumber(wParam);
        result = 0;
    } else if (IsForwardedToChild(message)) {
        const LRESULT childResult = SendToActiveChild(message, wParam, lParam);
        // The child has already handled the message here; only its answer is replaced.
        result = AnswersZero(message) ? 0 : childResult;
    } else {
        return false;
    }
    return true;
}

CString MainFrameForwarding::StockCodeText(WPARAM wParam) {
    CString code;
    // 0x600000 gives "600000" and 0x1 gives "000001". Six is a minimum width, so a larger value
    // such as 0x1234567 keeps all seven digits.
    code.Format("%06llx", static_cast<unsigned long long>(wParam));
    return code;
}

LRESULT MainFrameForwarding::SendToActiveChild(UINT message, WPARAM wParam, LPARAM lParam) const {
    const HWND child = ActiveChildFrame();
    // Sending to the main frame would enter its own window procedure again and forward the same
    // message once more.
    if (!IsWindow(child) || child == MainFrameWindow()) return 0;
    return SendMessage(child, message, wParam, lParam);
}

LRESULT MainFrameForwarding::SendToOtherFrames(UINT message, WPARAM wParam, LPARAM lParam) const {
    const HWND self = MainFrameWindow();
    std::vector<HWND> reached;
    LRESULT result = 0;
    for (const HWND frame : FrameWindows()) {
        // Checked at each frame's turn, since handling the message in an earlier frame may have
        // destroyed a later one.
        if (frame == self || !IsWindow(frame)) continue;
        // A handle listed twice gets the message only once.
        if (std::find(reached.begin(), reached.end(), frame) != reached.end()) continue;
        reached.push_back(frame);
        result = SendMessage(frame, message, wParam, lParam);
    }
    return result;
}

void MainFrameForwarding::OpenStockByNumber(WPARAM wParam) {
    const HWND child = ActiveChildFrame();
    if (!IsWindow(child) || child == MainFrameWindow()) return;
    ShowStock(StockCodeText(wParam), child);
}
