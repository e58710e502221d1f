#pragma once
// Upper and lower Gann lines ("上下甘线"): the box of the two points, its
// grid at every level across and down, two fans from point 1 through the
// grid's crossings with the far sides (run on beyond them), and the
// diagonal. With n levels: 1-4 the box, then n horizontal, n vertical
// and 2n fan lines, and the diagonal last.

#include "chart/lines/CDrawLineLevels.h"

class CDrawLineGann : public CDrawLineLevels {
    DECLARE_DYNAMIC(CDrawLineGann)
public:
    CDrawLineGann(const RECT& rect, CKxMinuteFigure* owner);

    int GetHandleCount() const override;
    CPoint GetHandlePoint(int handle) const override;
    HCURSOR GetHandleCursor(int handle) const override;
    // Nothing for a mouse point outside the plot.
    void MoveHandle(int handle, int x, int y, CKxView* view, UINT flags = 0) override;
    PixelSegment GetSegment(int index) const override;
    void DrawShape(CDC* dc) override;

protected:
    CDrawLineGann(const RECT& rect, CKxMinuteFigure* owner, LPCTSTR key, std::initializer_list<double> defaults);

    // The fan line of the segment number to the far vertical side (2n + 5
    // to 3n + 4) with the flags; empty outside that range.
    PixelSegment FanToFarSide(int index, DWORD flags) const;
    // The number of the diagonal, the last segment.
    int DiagonalIndex() const { return 4 * PositiveLevelCount() + 5; }
};
