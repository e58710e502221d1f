#pragma once
// The frame the block edits of the running program talk to
// (BlockEditFrame.h): the active page frame's window, and the stocks
// selected in its page, the report grid's selected rows or else the
// page's current stock, which "加入到板块" and the like add without a
// stock of their own. The program installs it as it is wired.

#include "comm/BlockEditFrame.h"

class PageSelectionBlockFrame : public BlockEditFrame {
public:
    static PageSelectionBlockFrame& Instance();
    HWND GetFrameWindow() const override;
    int GetSelectedStocks(std::vector<CStockInfo*>& stocks) const override;
};
