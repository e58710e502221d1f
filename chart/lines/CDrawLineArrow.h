#pragma once
// The up and down arrows ("向上箭头" 30099, "向下箭头" 30100): a filled
// 12 x 18 pixel arrow at point 1 in the pen's colour. Every handle moves
// it; it is never resized.

#include "chart/figure/CDrawLineTool.h"

class CDrawLineArrow : public CDrawLineTool {
    DECLARE_DYNAMIC(CDrawLineArrow)
public:
    static constexpr int kUpArrow = 30099;
    static constexpr int kDownArrow = 30100;
    static constexpr CSize kArrowSize{12, 18};

    // The kind chooses the shape and the INI section.
    CDrawLineArrow(const RECT& rect, CKxMinuteFigure* owner, int type);

    void Draw(CDC* dc, const RECT& clip) override;
    HCURSOR GetHandleCursor(int handle) const override;
    // Inside the arrow: -1, the whole arrow moves; else the base test.
    int HitTestHandle(int x, int y, CKxView* view, int selecting = 0, UINT extra = 0) override;
    void MoveHandle(int handle, int x, int y, CKxView* view, UINT flags = 0) override;
    void EditProperties(int handle, CKxView* view) override;
    PixelSegment GetSegment(int index) const override { return EdgeSegment(index); }
    // The polygon is filled by Draw.
    void DrawShape(CDC* dc) override { (void)dc; }

private:
    LPCTSTR Key() const;
    void FillArrow(CDC* dc) const;
};
