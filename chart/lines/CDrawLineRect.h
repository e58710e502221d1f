#pragma once
// The rectangle ("矩形") spanned by the two points: its four edges in data
// space, clipped to the plot; eight handles move its corners and edges.

#include "chart/figure/CDrawLineTool.h"

class CDrawLineRect : public CDrawLineTool {
    DECLARE_DYNAMIC(CDrawLineRect)
public:
    CDrawLineRect(const RECT& rect, CKxMinuteFigure* owner);

    HCURSOR GetHandleCursor(int handle) const override;
    // Corners and edges to the mouse, the whole rectangle for a negative
    // handle.
    void MoveHandle(int handle, int x, int y, CKxView* view, UINT flags = 0) override;
    void EditProperties(int handle, CKxView* view) override;
    // 1 top, 3 right, 5 bottom, 7 left; the others are empty.
    PixelSegment GetSegment(int index) const override { return EdgeSegment(index); }
    void DrawShape(CDC* dc) override;
};
