/*
 * Reuses the Gann tool with the levels 0.5 and 0.75, but moves like a two-point line. GetSegment
 * gives the diagonal through both points and leaves the other numbers to the fan.
 */
#include "chart/lines/CDrawLineSpeed.h"

IMPLEMENT_DYNAMIC(CDrawLineSpeed, CDrawLineGann)

CDrawLineSpeed::CDrawLineSpeed(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawLineGann(rect, owner, "RvdSpeedLine", {0.5, 0.75}) {}

HCURSOR CDrawLineSpeed::GetHandleCursor(int handle) const { return TwoPointCursor(handle); }

void CDrawLineSpeed::MoveHandle(int handle, int x, int y, CKxView* view, UINT) { MoveTwoPoints(handle, x, y, view); }

PixelSegment CDrawLineSpeed::GetSegment(int index) const {
    if (index == DiagonalIndex()) {
        return MakePixelSegment(m_anchors.x1, m_anchors.y1, m_anchors.x2, m_anchors.y2, m_dwStyle);
    }
    return FanToFarSide(index, m_dwStyle);
}

