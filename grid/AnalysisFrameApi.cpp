/*
 * Passes "Compile Data" messages and redraws to the window of the active page frame. The window is
 * looked up afresh for each call and its handle tested, so without a live frame nothing is sent.
 */
#include "grid/AnalysisFrameApi.h"

#include "comm/MarketCategoryNames.h"
#include "grid/AnalysisReportCodes.h"
#include "messages/RegisteredMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/afx/CFrameWnd.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

CWnd* ActiveAnalysisFrame() {
    PageFrame* frame = GetActiveChildFrame();
    CWnd* window = frame != nullptr ? frame->GetFrameWnd() : nullptr;
    return window != nullptr && ::IsWindow(window->m_hWnd) ? window : nullptr;
}

// The low four bits pick the sub-market: 0x1101 gives market 0x1100 and number 1.
CString analysis::MarketName(int type) { return GetSubMarketName(static_cast<WORD>(type & 0xFFF0), type & 0xF); }

LRESULT SendToActiveFrame(WPARAM code, LPARAM lParam) {
    CWnd* window = ActiveAnalysisFrame();
    return window != nullptr ? window->SendMessage(g_msgCompileData, code, lParam) : 0;
}

void RedrawActiveFrame() {
    if (CWnd* window = ActiveAnalysisFrame()) window->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void PostToActiveFrame(WPARAM code, LPARAM lParam) {
    // Returns before the message is handled, so whatever lParam points to must outlive this call.
    if (CWnd* window = ActiveAnalysisFrame()) window->PostMessage(g_msgCompileData, code, lParam);
}
