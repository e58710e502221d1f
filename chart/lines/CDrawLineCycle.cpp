/*
 * Draws a row of vertical lines whose spacing is the bar distance between two anchors. DrawShape
 * walks the line numbers, GetSegment turns each into a pixel segment, and ZoneLabel supplies its
 * text. Derived classes change the levels through the protected constructor and the labels by
 * overriding ZoneLabel, while the walk stays the same.
 */
#include "chart/lines/CDrawLineCycle.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/CDC.h"
#include "platform/gdi/IconApi.h"

IMPLEMENT_DYNAMIC(CDrawLineCycle, CDrawLineLevels)

CDrawLineCycle::CDrawLineCycle(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawLineCycle(rect, owner, "dengbi", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {}

CDrawLineCycle::CDrawLineCycle(const RECT& rect, CKxMinuteFigure* owner, LPCTSTR key,
                               std::initializer_list<double> defaults)
    : CDrawLineLevels(rect, owner, key, kStyleLeftOpen | kStyleRightOpen, defaults) {}

void CDrawLineCycle::Draw(CDC* dc, const RECT& clip) {
    if (m_pOwner == nullptr) return;
    // Placed at every drawing, so the handles and the visibility test
    // follow scrolling as every other tool's do.
    PlaceFromAnchors();
    if (!IntersectsRect(clip)) return;
    // Transparent, so that labels do not paint a background box over the chart; the caller's mode
    // is put back afterwards.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawWithPen(dc, clip);
    dc->SetBkMode(oldMode);
}

// The number of positive levels is also the number of lines, so DrawShape draws as many lines as
// there are handles.
int CDrawLineCycle::GetHandleCount() const { return PositiveLevelCount(); }

CPoint CDrawLineCycle::GetHandlePoint(int handle) const { return PointHandle(handle); }

HCURSOR CDrawLineCycle::GetHandleCursor(int handle) const {
    if (handle < 0 || handle == 1 || handle == 2) return TwoPointCursor(handle);
    return StandardCursor(IDC_SIZENS);
}

PixelSegment CDrawLineCycle::GetSegment(int index) const {
    const LineAnchors& a = m_anchors;
    double x = a.x1;
    if (index == 2) {
        x = a.x2;
    } else if (index >= 3) {
        // Measured in bars from point 1: with anchors at bars 100 and 110, a level of 2 puts the
        // line at bar 120. With point 2 on the left, the span is negative and the lines run
        // leftwards.
        x = a.x1 + (a.x2 - a.x1) * Level(index - 2);
    } else if (index != 1) {
        return {};
    }
    return MakePixelSegment(x, a.y1, x, a.y2, m_dwStyle);
}

// Anchors at bars 100 and 110 give "10", in either order; a fractional span of 9.8 is cut to "9".
CString CDrawLineCycle::ZoneLabel(int index) const {
    CString text;
    // Anchors read from a file may lie any distance apart: the span is
    // never narrowed to an int.
    if (index == 2) text.Format("%.0f", std::fabs(std::trunc(m_anchors.x2 - m_anchors.x1)));
    return text;
}

void CDrawLineCycle::DrawShape(CDC* dc) {
    for (int index = 1; index <= GetHandleCount(); ++index) {
        const PixelSegment segment = GetSegment(index);
        if (segment.IsEmpty()) continue;
        DrawSegment(dc, segment);
        const CString label = ZoneLabel(index);
        // The larger y is the line's lower end on the screen, whichever way round the anchors lie.
        if (!label.IsEmpty()) DrawLabel(dc, CPoint(segment.first.x, std::max(segment.first.y, segment.second.y)), label);
    }
}
