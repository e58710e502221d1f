#pragma once
// A bar between figures above and below it, dragged along y. Its
// neighbours come through AddAboveItem and AddBelowItem; it takes clicks
// whenever it has neighbours, whatever type is asked.

#include "chart/figure/CDrawSplitterBar.h"

class CDrawHorzSplitter : public CDrawSplitterBar {
public:
    static constexpr WORD kCursorId = 28551;

    CDrawHorzSplitter(const RECT& rect, CKxView* view, CKxBase* parent);

    BOOL IsType(BYTE bits) const override;
    int AddAboveItem(void* item) override { return AppendNeighbour(item, true); }
    int AddBelowItem(void* item) override { return AppendNeighbour(item, false); }

protected:
    HCURSOR GetBarCursor() const override;
};
