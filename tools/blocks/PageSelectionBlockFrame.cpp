/*
 * Answers the block edits from whichever page frame is active at the moment of the call and keeps
 * nothing between calls, so two calls can give different answers.
 */
#include "tools/blocks/PageSelectionBlockFrame.h"

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWnd.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "tools/blocks/ActivePageStocksApi.h"

HWND PageSelectionBlockFrame::GetFrameWindow() const {
    PageFrame* frame = GetActiveChildFrame();
    CWnd* window = frame != nullptr ? frame->GetFrameWnd() : nullptr;
    return window != nullptr ? window->GetSafeHwnd() : HWND();
}

// Returns -1 without an active page, 0 when nothing is selected. The stocks found are appended, so
// whatever the vector held before stays in front.
int PageSelectionBlockFrame::GetSelectedStocks(std::vector<CStockInfo*>& stocks) const {
    PageFrame* frame = GetActiveChildFrame();
    if (frame == nullptr || frame->GetActivePageView() == nullptr) return -1;
    const std::vector<CStockInfo*> selected = ActivePageSelectedStocks();
    stocks.insert(stocks.end(), selected.begin(), selected.end());
    return static_cast<int>(selected.size());
}

PageSelectionBlockFrame& PageSelectionBlockFrame::Instance() {
    static PageSelectionBlockFrame frame;
    return frame;
}
