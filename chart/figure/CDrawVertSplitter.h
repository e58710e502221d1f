#pragma once
// A bar between figures left and right of it, dragged along x. Its
// neighbours come through AddItem (left) and AddSubItem (right).

#include "chart/figure/CDrawSplitterBar.h"

class CDrawVertSplitter : public CDrawSplitterBar {
public:
    static constexpr WORD kCursorId = 28549;

    CDrawVertSplitter(const RECT& rect, CKxView* view, CKxBase* parent);

    int AddItem(void* item) override { return AppendNeighbour(item, true); }
    int AddSubItem(void* item) override { return AppendNeighbour(item, false); }

protected:
    HCURSOR GetBarCursor() const override;
};
