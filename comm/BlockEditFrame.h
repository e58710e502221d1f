#pragma once
// What block edits ask of the frame of the main data object: its window,
// which hears "Compile Data" (wParam 45) after every edit, and the stocks
// selected in its active page, which an add without a stock takes. The
// program names its frame in CommServices::blockEditFrame; without one,
// edits tell nobody and an add without a stock does nothing.

#include <vector>

#include "platform/base/Handle.h"

class CStockInfo;

class BlockEditFrame {
public:
    virtual ~BlockEditFrame() = default;

    virtual HWND GetFrameWindow() const = 0;
    // Appends the stocks selected in the active page view (selection kind
    // 5) and returns their number; -1 when there is no active page view.
    virtual int GetSelectedStocks(std::vector<CStockInfo*>& stocks) const = 0;
};
