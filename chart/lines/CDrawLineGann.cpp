/*
 * Computes the Gann figure as one numbered series of segments, worked out on demand from the
 * anchors and the level list. GetSegment turns a number into a line and DrawShape walks the
 * numbers from 1 to DiagonalIndex(). The ranges shift with the count of positive levels, so they
 * and DiagonalIndex() have to change together. Dragging moves the two points and leaves the levels
 * alone.
 */
#include "chart/lines/CDrawLineGann.h"

#include "chart/figure/CKxMinuteFigure.h"
#include "platform/gdi/IconApi.h"

IMPLEMENT_DYNAMIC(CDrawLineGann, CDrawLineLevels)

CDrawLineGann::CDrawLineGann(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawLineGann(rect, owner, "spline", {0.125, 0.25, 0.333, 0.5}) {}

CDrawLineGann::CDrawLineGann(const RECT& rect, CKxMinuteFigure* owner, LPCTSTR key,
                             std::initializer_list<double> defaults)
    : CDrawLineLevels(rect, owner, key, kStyleRightOpen, defaults) {}

// One handle number per segment, though only 1 and 2 have a position; four positive levels give 4
// * 4 + 5 = 21.
int CDrawLineGann::GetHandleCount() const { return DiagonalIndex(); }

CPoint CDrawLineGann::GetHandlePoint(int handle) const { return PointHandle(handle); }

HCURSOR CDrawLineGann::GetHandleCursor(int handle) const {
    if (handle < 0 || handle == 1 || handle == 2) return TwoPointCursor(handle);
    return StandardCursor(IDC_ARROW);
}

void CDrawLineGann::MoveHandle(int handle, int x, int y, CKxView* view, UINT) {
    if (PlotRect().PtInRect(CPoint(x, y))) MoveTwoPoints(handle, x, y, view);
}

// With n = 4 the range is 13 to 16, standing for levels 0 to 3. A level of 0.25 with y1 = 100 and
// y2 = 300 ends the line on x2 at 150.
PixelSegment CDrawLineGann::FanToFarSide(int index, DWORD flags) const {
    const int n = PositiveLevelCount();
    if (index < 2 * n + 5 || index > 3 * n + 4) return {};
    const LineAnchors& a = m_anchors;
    return MakePixelSegment(a.x1, a.y1, a.x2, a.y1 + (a.y2 - a.y1) * Level(index - 2 * n - 5), flags);
}

PixelSegment CDrawLineGann::GetSegment(int index) const {
    const LineAnchors& a = m_anchors;
    const int n = PositiveLevelCount();
    switch (index) {
    case 1: return MakePixelSegment(a.x1, a.y1, a.x2, a.y1, 0);
    case 2: return MakePixelSegment(a.x2, a.y1, a.x2, a.y2, 0);
    case 3: return MakePixelSegment(a.x2, a.y2, a.x1, a.y2, 0);
    case 4: return MakePixelSegment(a.x1, a.y2, a.x1, a.y1, 0);
    default: break;
    }
    if (index >= 5 && index <= n + 4) {
        const double y = a.y1 + (a.y2 - a.y1) * Level(index - 5);
        return MakePixelSegment(a.x1, y, a.x2, y, 0);
    }
    if (index >= n + 5 && index <= 2 * n + 4) {
        const double x = a.x1 + (a.x2 - a.x1) * Level(index - n - 5);
        return MakePixelSegment(x, a.y1, x, a.y2, 0);
    }
    // The two fans take m_dwStyle, which the constructor starts as right-open; the box, grid and
    // diagonal pass 0 and stay plain.
    if (index >= 2 * n + 5 && index <= 3 * n + 4) return FanToFarSide(index, m_dwStyle);
    if (index >= 3 * n + 5 && index <= 4 * n + 4) {
        return MakePixelSegment(a.x1, a.y1, a.x1 + (a.x2 - a.x1) * Level(index - 3 * n - 5), a.y2, m_dwStyle);
    }
    return index == DiagonalIndex() ? MakePixelSegment(a.x1, a.y1, a.x2, a.y2, 0) : PixelSegment{};
}

void CDrawLineGann::DrawShape(CDC* dc) {
    for (int index = 1; index <= DiagonalIndex(); ++index) DrawSegment(dc, GetSegment(index));
}
