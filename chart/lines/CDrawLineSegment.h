#pragma once
// The line segment between the two points ("线段"), and the base of the
// kinds drawn from that one segment: the straight line and the arc. Two
// handles on the points; the style flags "LeftOpen" and "RightOpen" run
// it on to the plot's edges.

#include "chart/figure/CDrawLineTool.h"

class CDrawLineSegment : public CDrawLineTool {
    DECLARE_DYNAMIC(CDrawLineSegment)
public:
    CDrawLineSegment(const RECT& rect, CKxMinuteFigure* owner);

    int GetHandleCount() const override { return 2; }
    // Point 1, point 2; (0, 0) for any other.
    CPoint GetHandlePoint(int handle) const override;
    HCURSOR GetHandleCursor(int handle) const override { return TwoPointCursor(handle); }
    // Whatever the number: the segment between the points.
    PixelSegment GetSegment(int index) const override;
    void DrawShape(CDC* dc) override;
    // Tool, figure, pen, key and the style flags.
    void EditProperties(int handle, CKxView* view) override;

protected:
    // A kind of the segment's family with its key and start flags; the
    // INI section of the key has the last word.
    CDrawLineSegment(const RECT& rect, CKxMinuteFigure* owner, LPCTSTR key, DWORD startStyle);

private:
    LPCTSTR m_key;
};
