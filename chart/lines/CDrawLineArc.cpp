/*
 * Turns a two-point segment into half an ellipse, for drawing and for hit testing. Both start from
 * GetSegment(1) and use the same centre, at point 2's x and point 1's y, with the points' x and y
 * distances as radii.
 */
#include "chart/lines/CDrawLineArc.h"

#include <cstdint>
#include <cstdlib>

#include "platform/gdi/CDC.h"

IMPLEMENT_DYNAMIC(CDrawLineArc, CDrawLineSegment)

namespace {

// How far the ellipse equation may miss and still hit, in squared pixels
// times squared radii.
constexpr std::int64_t kArcHitTolerance = 10000000;

}  // namespace

CDrawLineArc::CDrawLineArc(const RECT& rect, CKxMinuteFigure* owner) : CDrawLineSegment(rect, owner, "ArcLine1", 0) {}

void CDrawLineArc::DrawShape(CDC* dc) {
    const PixelSegment segment = GetSegment(1);
    if (segment.IsEmpty()) return;
    const CPoint a = segment.first;
    const CPoint b = segment.second;
    // Point 1 reflected across point 2's column gives the other end. For a = (10, 50) and b = (40,
    // 30) the mirror is (70, 50) and the normalised box runs from (10, 30) to (70, 70).
    const CPoint mirror(2 * b.x - a.x, a.y);
    CRect box(a.x, 2 * a.y - b.y, mirror.x, b.y);
    box.NormalizeRect();
    const CPoint left = a.x < mirror.x ? a : mirror;
    const CPoint right = a.x < mirror.x ? mirror : a;
    // Counter-clockwise: over the top from the right, under the bottom
    // from the left.
    if (b.y < a.y) {
        dc->Arc(&box, right, left);
    } else {
        dc->Arc(&box, left, right);
    }
}

int CDrawLineArc::HitTestHandle(int x, int y, CKxView* view, int, UINT) {
    const CPoint point(x, y);
    if (const int handle = HitTestHandles(point, view)) return handle;
    m_ptLast = point;
    const PixelSegment segment = GetSegment(1);
    if (segment.IsEmpty()) return 0;
    const std::int64_t rx = segment.second.x - segment.first.x;
    const std::int64_t ry = segment.second.y - segment.first.y;
    const std::int64_t dx = x - segment.second.x;
    const std::int64_t dy = y - segment.first.y;
    // The ellipse equation multiplied by both squared radii, which avoids division and makes the
    // radii's signs irrelevant. Radii of 100 and 50 give 25,000,000, so in the centre column a
    // vertical distance of 39 to 59 pixels hits. Radii of 2000 and 1000 already give
    // 4,000,000,000,000, hence the 64-bit values.
    const std::int64_t ellipse = rx * rx * ry * ry;
    const std::int64_t value = dx * dx * ry * ry + dy * dy * rx * rx;
    return ellipse - kArcHitTolerance < value && value < ellipse + kArcHitTolerance ? -1 : 0;
}
