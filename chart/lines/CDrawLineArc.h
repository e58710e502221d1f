#pragma once
// The arc ("圆弧"): half of the axis-parallel ellipse centred below or
// above point 2 at point 1's height, through both points; the upper half
// when point 2 lies above point 1.

#include "chart/lines/CDrawLineSegment.h"

class CDrawLineArc : public CDrawLineSegment {
    DECLARE_DYNAMIC(CDrawLineArc)
public:
    CDrawLineArc(const RECT& rect, CKxMinuteFigure* owner);

    void DrawShape(CDC* dc) override;
    // The points' handles, then -1 near the ellipse.
    int HitTestHandle(int x, int y, CKxView* view, int selecting = 0, UINT extra = 0) override;
};
