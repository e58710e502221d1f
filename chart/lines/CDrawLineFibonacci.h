#pragma once
// Fibonacci time zones ("费波拉契线"): vertical lines at the Fibonacci
// numbers of bars from point 1. Point 2 always stands one bar after point
// 1 (set again at every drawing), so the unit is one bar; the points move
// only up and down, and the whole tool moves with point 1.

#include "chart/lines/CDrawLineCycle.h"

class CDrawLineFibonacci : public CDrawLineCycle {
    DECLARE_DYNAMIC(CDrawLineFibonacci)
public:
    CDrawLineFibonacci(const RECT& rect, CKxMinuteFigure* owner);

    void Draw(CDC* dc, const RECT& clip) override;
    // A point keeps its bar and takes the mouse's height.
    void MoveHandle(int handle, int x, int y, CKxView* view, UINT flags = 0) override;

protected:
    // Lines 3 to 11 show their number of bars.
    CString ZoneLabel(int index) const override;
};
