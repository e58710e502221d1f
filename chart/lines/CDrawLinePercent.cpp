/*
 * Draws horizontal lines at shares of the height between two points and lets a level be dragged to
 * a new share. Segments 1 and 2 pass through the points and segment 3 is level 0, while level
 * handles start at m_nFirstLevelHandle, so the two numberings may differ by one. DrawShape first
 * widens a tool standing on a single bar, then draws each segment with its label. Derived tools
 * change the key, defaults, numbering and label order through the protected constructor, and the
 * text through LevelLabel.
 */
#include "chart/lines/CDrawLinePercent.h"

#include <algorithm>
#include <cstdlib>

#include "chart/core/CKxView.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "foundation/ViewFlagBits.h"
#include "platform/gdi/IconApi.h"

IMPLEMENT_DYNAMIC(CDrawLinePercent, CDrawLineLevels)

namespace {

// A level's handle counts when it lies this close to the level's line.
constexpr int kLevelHandleReach = 3;

// Distance is measured to the endless line, so the widened box is needed to reject points beyond
// the segment's ends.
bool NearLevelSegment(const PixelSegment& segment, CPoint point) {
    const int reach = kLevelHandleReach;
    return point.x >= std::min(segment.first.x, segment.second.x) - reach &&
           point.x <= std::max(segment.first.x, segment.second.x) + reach &&
           point.y >= std::min(segment.first.y, segment.second.y) - reach &&
           point.y <= std::max(segment.first.y, segment.second.y) + reach &&
           std::abs(segment.line.Distance(point)) <= reach;
}

}  // namespace

// The first level handle is 4, which leaves handle 3 with no level: it has no position and shows
// the arrow cursor.
CDrawLinePercent::CDrawLinePercent(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawLinePercent(rect, owner, "PercentLine", {0.125, 0.25, 0.33, 0.375, 0.5, 0.625, 0.667, 0.75, 0.875}, 4,
                       true) {}

CDrawLinePercent::CDrawLinePercent(const RECT& rect, CKxMinuteFigure* owner, LPCTSTR key,
                                   std::initializer_list<double> defaults, int firstLevelHandle, bool labelFirst)
    : CDrawLineLevels(rect, owner, key, kStyleLeftOpen | kStyleRightOpen, defaults),
      m_nFirstLevelHandle(firstLevelHandle),
      m_bLabelFirst(labelFirst) {}

// Nine positive levels with a first handle of 4 give handles up to 12, the last one belonging to
// level 8.
int CDrawLinePercent::GetHandleCount() const { return PositiveLevelCount() + m_nFirstLevelHandle - 1; }

// Keeps a level line from shrinking to a single point, which would leave it no direction, when
// both points share a bar.
double CDrawLinePercent::SpanEnd() const {
    return m_anchors.x1 == m_anchors.x2 ? m_anchors.x2 + 1 : m_anchors.x2;
}

// With y1 = 10, y2 = 20 and a level of 0.25 the line lies at 12.5; a level above 1 falls beyond
// point 2.
PixelSegment CDrawLinePercent::LevelSegment(int level, DWORD flags) const {
    const double y = m_anchors.y1 + (m_anchors.y2 - m_anchors.y1) * Level(level);
    return MakePixelSegment(m_anchors.x1, y, SpanEnd(), y, flags);
}

PixelSegment CDrawLinePercent::GetSegment(int index) const {
    const LineAnchors& a = m_anchors;
    if (index == 1) return MakePixelSegment(a.x1, a.y1, SpanEnd(), a.y1, m_dwStyle);
    if (index == 2) return MakePixelSegment(a.x1, a.y2, SpanEnd(), a.y2, m_dwStyle);
    if (index < 3 || Level(index - 3) <= 0) return {};
    return LevelSegment(index - 3, m_dwStyle);
}

// The helper line runs from point 1 to the level's height at the span's end, so it meets the level
// line there, at point 2's bar. The final check drops a crossing that lies off the part of the
// level line actually produced.
CPoint CDrawLinePercent::LevelHandle(int level) const {
    const double y = m_anchors.y1 + (m_anchors.y2 - m_anchors.y1) * Level(level);
    const PixelSegment fromPoint = MakePixelSegment(m_anchors.x1, m_anchors.y1, SpanEnd(), y, 0);
    const PixelSegment line = LevelSegment(level, 0);
    CPoint at;
    if (fromPoint.IsEmpty() || line.IsEmpty() || !fromPoint.line.Intersect(line.line, &at)) return kNoHandlePoint;
    return NearLevelSegment(line, at) ? at : CPoint(kNoHandlePoint);
}

CPoint CDrawLinePercent::GetHandlePoint(int handle) const {
    if (handle == 1 || handle == 2) return PointHandle(handle);
    const int level = handle - m_nFirstLevelHandle;
    return level >= 0 && Level(level) > 0 ? LevelHandle(level) : CPoint(kNoHandlePoint);
}

HCURSOR CDrawLinePercent::GetHandleCursor(int handle) const {
    if (handle < 0 || handle == 1 || handle == 2) return TwoPointCursor(handle);
    if (handle == 3) return StandardCursor(IDC_ARROW);
    const int level = handle - m_nFirstLevelHandle;
    return level >= 0 && Level(level) > 0 ? StandardCursor(IDC_SIZENS) : HCURSOR();
}

void CDrawLinePercent::MoveHandle(int handle, int x, int y, CKxView* view, UINT) {
    if (handle == 1 || handle == 2 || handle < 0) {
        MoveTwoPoints(handle, x, y, view);
        return;
    }
    const int level = handle - m_nFirstLevelHandle;
    if (level < 0 || Level(level) <= 0 || m_pOwner == nullptr || view == nullptr) return;
    // Top is point 1's height and bottom point 2's, so top may be the larger number; hence min and
    // max in the test below.
    const int top = m_rect.top;
    const int bottom = m_rect.bottom;
    // Equal heights would divide by zero. The strict limits keep the new level between 0 and 1, so
    // it stays positive and the handle count does not change during a drag.
    if (top == bottom || y <= std::min(top, bottom) || y >= std::max(top, bottom)) return;
    // With top 100, bottom 300 and y 150 this is -50 / -200 = 0.25; with the heights swapped and y
    // 250 it is 50 / 200, again 0.25.
    m_levels[static_cast<std::size_t>(level)] = static_cast<double>(top - y) / (top - bottom);
    view->RepaintObject(nullptr);
}

CString CDrawLinePercent::LevelLabel(double level) const {
    CString text;
    text.Format("%.2f%%", 100 * level);
    return text;
}

void CDrawLinePercent::DrawShape(CDC* dc) {
    if (m_pOwner == nullptr) return;
    if (m_anchors.x1 == m_anchors.x2) {
        // A level tool spans at least two bars.
        m_anchors.x2 += 1;
        // The anchor itself has changed, so the placement must be renewed before any segment is
        // built from it.
        PlaceFromAnchors();
    }
    CKxView* view = m_pOwner->GetView();
    // Labels are left out while the view reports an object being dragged; without a view they are
    // drawn.
    const bool labels = view == nullptr || !view->CheckViewFlags(viewflag::kObjectDrag);
    // With a first handle of 4 the count runs one past the last level's segment; that number finds
    // no positive level and is skipped as empty.
    for (int index = 1; index <= GetHandleCount(); ++index) {
        const PixelSegment segment = GetSegment(index);
        if (segment.IsEmpty()) continue;
        const bool labelled = labels && index >= 3;
        const CPoint labelAt(std::min(segment.first.x, segment.second.x), segment.first.y);
        // The order decides what lies on top: drawn first, the label is crossed by the line; drawn
        // last, it covers the line.
        if (labelled && m_bLabelFirst) DrawLabel(dc, labelAt, LevelLabel(Level(index - 3)));
        DrawSegment(dc, segment);
        if (labelled && !m_bLabelFirst) DrawLabel(dc, labelAt, LevelLabel(Level(index - 3)));
    }
}
