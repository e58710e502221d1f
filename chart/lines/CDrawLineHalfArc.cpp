/*
 * Draws a segment between two points and half circles around the first, and finds clicks on them.
 * The level list gives each radius as a share of the segment's length, so moving either point
 * resizes the arcs without touching the levels. The constructor starts from the default levels,
 * then lets the tool's section replace them. Drawing and hit testing both start from
 * GetSegment(1), and neither goes on to the circles when it is empty.
 */
#include "chart/lines/CDrawLineHalfArc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/CArchive.h"
#include "platform/gdi/CDC.h"

IMPLEMENT_DYNAMIC(CDrawLineHalfArc, CDrawLineTool)

namespace {

constexpr char kHalfArcKey[] = "ArcLine2";
// How far a click's squared distance may miss a circle's.
constexpr double kHalfArcHitTolerance = 200.0;

constexpr double kMostRadius = 1 << 24;

// The differences are cast to double before multiplying, so large coordinates cannot overflow the
// integer type.
double PointDistance(CPoint a, CPoint b) {
    return std::sqrt(static_cast<double>(a.x - b.x) * (a.x - b.x) + static_cast<double>(a.y - b.y) * (a.y - b.y));
}

}  // namespace

CDrawLineHalfArc::CDrawLineHalfArc(const RECT& rect, CKxMinuteFigure* owner) : CDrawLineTool(rect, owner) {
    LoadStyle(kHalfArcKey);
    LoadPercents(kHalfArcKey, m_levels.data(), kLevelCount);
}

void CDrawLineHalfArc::Serialize(CArchive& ar) {
    CDrawLineTool::Serialize(ar);
    // Both branches must keep the same order and count, twelve doubles and then the radius, or a
    // stored line reads back shifted.
    if (ar.IsStoring()) {
        for (double level : m_levels) ar << level;
        ar << m_radius;
    } else {
        for (double& level : m_levels) ar >> level;
        ar >> m_radius;
    }
}

void CDrawLineHalfArc::CopyLine(const CDrawLineTool& source) {
    CDrawLineTool::CopyLine(source);
    // A source of another kind passes on its base part only; the levels and radius here stay as
    // they were.
    if (const auto* arc = dynamic_cast<const CDrawLineHalfArc*>(&source)) {
        m_levels = arc->m_levels;
        m_radius = arc->m_radius;
    }
}

int CDrawLineHalfArc::PositiveLevels() const {
    return static_cast<int>(std::count_if(m_levels.begin(), m_levels.end(), [](double v) { return v > 0; }));
}

int CDrawLineHalfArc::GetHandleCount() const { return 3 + PositiveLevels(); }

CPoint CDrawLineHalfArc::GetHandlePoint(int handle) const {
    if (handle == 1) return m_rect.TopLeft();
    return handle == 2 ? m_rect.BottomRight() : CPoint(kNoHandlePoint);
}

PixelSegment CDrawLineHalfArc::GetSegment(int index) const {
    if (index != 1 && index != 2) return {};
    return MakePixelSegment(m_anchors.x1, m_anchors.y1, m_anchors.x2, m_anchors.y2, m_dwStyle);
}

void CDrawLineHalfArc::DrawShape(CDC* dc) {
    const PixelSegment segment = GetSegment(1);
    if (segment.IsEmpty()) return;
    const CPoint a = segment.first;
    const CPoint b = segment.second;
    DrawSegment(dc, segment);
    // The fraction is dropped here and again in the radius: points 30 across and 41 down are 50.8
    // apart, giving length 50, and level 0.5 then gives radius 25.
    const int length = static_cast<int>(PointDistance(a, b));
    const int last = std::min(PositiveLevels() + 3, kLevelCount - 1);
    for (int k = 0; k <= last; ++k) {
        const double level = m_levels[static_cast<std::size_t>(k)];
        // Written as a negated test so that a NaN from the file is skipped as well as zero and
        // negative levels.
        if (!(level > 0)) continue;
        // Levels come from the user's file: a radius is bounded far past
        // any screen, so the box's corners cannot overflow.
        const int r = static_cast<int>(std::min(length * level, kMostRadius));
        const CRect box(a.x - r, a.y - r, a.x + r, a.y + r);
        const CPoint right(a.x + r, a.y);
        const CPoint left(a.x - r, a.y);
        // Screen y grows downwards and GDI draws arcs counterclockwise by default, so right to
        // left gives the upper half and left to right the lower. Points at equal height get the
        // lower half.
        if (b.y < a.y) {
            dc->Arc(&box, right, left);
        } else {
            dc->Arc(&box, left, right);
        }
    }
}

int CDrawLineHalfArc::HitTestHandle(int x, int y, CKxView* view, int, UINT) {
    const CPoint point(x, y);
    if (const int handle = HitTestHandles(point, view)) return handle;
    // Recorded only once no handle was hit, and before the segment and circle tests, so both kinds
    // of hit leave it set.
    m_ptLast = point;
    if (const int segmentHit = HitTestSegments(point)) return segmentHit;
    const PixelSegment segment = GetSegment(1);
    if (segment.IsEmpty()) return 0;
    const auto squared = [](CPoint a, CPoint b) {
        const std::int64_t dx = a.x - b.x;
        const std::int64_t dy = a.y - b.y;
        return static_cast<double>(dx * dx + dy * dy);
    };
    // Squared distances are compared, which avoids a root but makes the tolerance narrow as
    // circles grow. At radius 100 the band is 9800 to 10200, about one pixel either side; at
    // radius 20 it is 200 to 600, roughly 14 to 24 pixels from the centre.
    const double span = squared(segment.second, segment.first);
    const double distance = squared(point, segment.first);
    for (int k = 0; k < kHitLevels; ++k) {
        const double circle = span * m_levels[static_cast<std::size_t>(k)] * m_levels[static_cast<std::size_t>(k)];
        if (circle - kHalfArcHitTolerance < distance && distance < circle + kHalfArcHitTolerance) return -1;
    }
    return 0;
}

void CDrawLineHalfArc::MoveHandle(int handle, int x, int y, CKxView* view, UINT) {
    CRect rect;
    // A refused move leaves both the rectangle and the radius unchanged.
    if (!TwoPointMove(handle, x, y, &rect)) return;
    m_radius = PointDistance(rect.TopLeft(), rect.BottomRight());
    SetRect(rect, view);
}

void CDrawLineHalfArc::EditProperties(int, CKxView* view) { RequestProperties(view, kHalfArcKey, {}); }
