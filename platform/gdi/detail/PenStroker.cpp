/*
 * Turns polylines into pixels for the pen selected in a device context. The constructor reads the
 * pen once and settles whether it is null, thin or wide; Stroke and Outline then branch on that.
 * Thin pens walk each segment pixel by pixel, with a running position that selects dashes and
 * gaps, or fill spans for solid lines along an axis; wide ones go to WideLineRasterizer. Painting
 * goes through the context's Paint with its mix mode, while Outline only gathers the pixels as a
 * region. A PenStroker does not notice a pen selected after it was built.
 */
#include "platform/gdi/detail/PenStroker.h"

#include <algorithm>
#include <map>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/detail/LineRasterizer.h"
#include "platform/gdi/detail/WideLineRasterizer.h"

namespace plat::detail {

// Runs of dash and gap pixels.
const std::vector<int>* StylePattern(int style) {
    // Runs alternate, starting with a dash, and each list has an even length so that the pattern
    // repeats in step.
    static const std::vector<int> dash{18, 6}, dot{1, 1}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
        case PS_DASH: return &dash;
        case PS_DOT: return &dot;
        case PS_DASHDOT: return &dashDot;
        case PS_DASHDOTDOT: return &dashDotDot;
        // Null means no gaps: the line is drawn solid.
        default: return nullptr;
    }
}

std::size_t SegmentCount(const std::vector<POINT>& points, bool closed) {
    std::size_t count = points.size();
    if (count < 2) return 0;
    // Closing adds a segment back to the start only from three points on: 3 points give 3 segments
    // closed and 2 open, but 2 points give 1 either way, so a line is not drawn twice.
    return closed && count > 2 ? count : count - 1;
}

template <class Visit>
void WalkSegments(const std::vector<POINT>& points, bool closed, const RECT& bounds, Visit&& visit) {
    // Position of the segment's start along the whole polyline. It grows by the full Length rather
    // than by the pixels visited, so parts outside the bounds do not shift later dashes.
    long long base = 0;
    for (std::size_t i = 0; i < SegmentCount(points, closed); ++i) {
        // The modulo leads the closing segment back to point 0.
        POINT a = points[i], b = points[(i + 1) % points.size()];
        LineRasterizer::Walk(a, b, bounds, [&](int x, int y, long long step) { visit(x, y, base + step); });
        base += LineRasterizer::Length(a, b);
    }
}

// The pixels of a straight segment along an axis, its end excluded, as a
// rectangle inside `bounds`; empty for a slanted one.
RECT AxisSegment(POINT a, POINT b, const RECT& bounds) {
    if (a.x != b.x && a.y != b.y) return {};
    // A segment running back covers its start and not its end.
    long long left = std::min<long long>(a.x, b.x + (b.x < a.x)), right = std::max<long long>(a.x, b.x - (b.x > a.x)) + 1;
    // Going from y = 5 to y = 2 gives top = min(5, 3) = 3 and bottom = max(5, 2) + 1 = 6: rows 3
    // to 5, without the end row 2. The axis that does not change comes out one pixel thick.
    long long top = std::min<long long>(a.y, b.y + (b.y < a.y)), bottom = std::max<long long>(a.y, b.y - (b.y > a.y)) + 1;
    // Clamping both edges leaves a segment outside the bounds with an empty rectangle, which
    // PaintSolid skips.
    return {static_cast<LONG>(std::clamp<long long>(left, bounds.left, bounds.right)),
            static_cast<LONG>(std::clamp<long long>(top, bounds.top, bounds.bottom)),
            static_cast<LONG>(std::clamp<long long>(right, bounds.left, bounds.right)),
            static_cast<LONG>(std::clamp<long long>(bottom, bounds.top, bounds.bottom))};
}

// A solid pen: segments along an axis are filled as spans (table rules
// and frames), the others walked pixel by pixel.
void PaintSolid(SpanPainter& painter, const std::vector<POINT>& points, bool closed) {
    const RECT& bounds = painter.ClipBounds();
    for (std::size_t i = 0; i < SegmentCount(points, closed); ++i) {
        POINT a = points[i], b = points[(i + 1) % points.size()];
        // AxisSegment would turn a segment of no length into one pixel, although its only point is
        // its excluded end.
        if (a.x == b.x && a.y == b.y) continue;
        if (a.x == b.x || a.y == b.y) {
            RECT rect = AxisSegment(a, b, bounds);
            if (rect.left < rect.right && rect.top < rect.bottom) painter.FillRect(rect);
            continue;
        }
        LineRasterizer::Walk(a, b, bounds, [&](int x, int y, long long) { painter.Plot(x, y); });
    }
}

long long TotalLength(const std::vector<POINT>& points, bool closed) {
    long long total = 0;
    for (std::size_t i = 0; i < SegmentCount(points, closed); ++i) {
        total += LineRasterizer::Length(points[i], points[(i + 1) % points.size()]);
    }
    return total;
}

// The box of the pixels at the points (each included).
RECT BoundsOf(const std::vector<POINT>& points) {
    // Needs at least one point; Stroke has already turned away lists shorter than two.
    RECT box{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
    for (const auto& p : points) {
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x + 1),
               std::max(box.bottom, p.y + 1)};
    }
    return box;
}

RECT Inflated(const RECT& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

PenStroker::PenStroker(DeviceContext& dc) : dc_(dc) {
    const auto& pen = dc.State().pen;
    // A missing pen is treated like PS_NULL: null_ stays true and the drawing methods return
    // early.
    if (!pen || pen->Style() == PS_NULL) return;
    null_ = false;
    insideFrame_ = pen->Style() == PS_INSIDEFRAME;
    // Widths that map to zero still draw one pixel, and so count as cosmetic.
    width_ = std::max(1, dc.State().mapping.ToDeviceWidth(pen->Width()));
    // Wide pens get no pattern and stay solid whatever their style. IsCosmetic reads width_, so
    // the width must be set first.
    if (IsCosmetic()) pattern_ = detail::StylePattern(pen->Style());
    if (pattern_ != nullptr) {
        // One full cycle of the pattern: 18 + 6 = 24 for PS_DASH.
        for (int run : *pattern_) period_ += run;
    }
}

void PenStroker::Stroke(const std::vector<POINT>& points, bool closed, long long* phase) {
    if (null_ || points.size() < 2) return;
    if (!IsCosmetic()) {
        StrokeWide(points, closed);
        return;
    }
    StrokeCosmetic(points, closed, phase ? *phase : 0);
    // Moves on by the whole length, so the next call continues the dashes where this one ended.
    // Wide pens return earlier and leave the phase alone.
    if (phase != nullptr) *phase += detail::TotalLength(points, closed);
}

RegionData PenStroker::Outline(const std::vector<POINT>& points, bool closed) const {
    if (null_ || points.size() < 2) return {};
    if (!IsCosmetic()) return WideOutline(points, closed);
    RECT bounds = dc_.Clip().Bounds();
    std::map<int, std::vector<RegionData::Span>> rows;
    // The step is ignored, so the gaps of a dashed pen belong to the outline too, even when Stroke
    // leaves them unpainted.
    detail::WalkSegments(points, closed, bounds, [&](int x, int y, long long) {
        rows[y].push_back({x, x + 1});
    });
    if (rows.empty()) return {};
    int top = rows.begin()->first;
    // One entry per row from the first to the last; rows without pixels between them stay empty,
    // since FromRows takes them by position.
    std::vector<std::vector<RegionData::Span>> ordered(rows.rbegin()->first - top + 1);
    for (auto& [y, spans] : rows) {
        std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.left < b.left; });
        auto& out = ordered[y - top];
        for (const auto& s : spans) {
            // Segments that cross or run back can visit a pixel twice and in any order. After
            // sorting, {3, 4}, {4, 5}, {4, 5}, {7, 8} merge into {3, 5}, {7, 8}.
            if (!out.empty() && out.back().right >= s.left) {
                out.back().right = std::max(out.back().right, s.right);
            } else {
                out.push_back(s);
            }
        }
    }
    return RegionData::FromRows(top, ordered);
}

void PenStroker::Paint(const RegionData& pixels) {
    if (null_ || pixels.IsEmpty()) return;
    dc_.Paint(dc_.PenSource(), dc_.Mix(), [&](SpanPainter& painter) { painter.FillRegion(pixels); });
}

void PenStroker::StrokeCosmetic(const std::vector<POINT>& points, bool closed, long long phase) {
    WalkPass(points, closed, phase, dc_.PenSource(), true);
    // The second pass takes exactly the positions the first one left out, so no step along the
    // line is mixed with both colours.
    if (pattern_ != nullptr && dc_.State().bkMode == OPAQUE) {
        WalkPass(points, closed, phase, dc_.BackgroundSource(), false);
    }
}

void PenStroker::WalkPass(const std::vector<POINT>& points, bool closed, long long phase,
                          const PaintSource& source, bool dashes) {
    dc_.Paint(source, dc_.Mix(), [&](SpanPainter& painter) {
        if (pattern_ == nullptr) {
            detail::PaintSolid(painter, points, closed);
        } else {
            detail::WalkSegments(points, closed, painter.ClipBounds(), [&](int x, int y, long long step) {
                if (IsDash(phase + step) == dashes) painter.Plot(x, y);
            });
        }
        // Reports the box of all the points, whichever pixels were plotted.
        painter.Touch(detail::BoundsOf(points));
    });
}

// Needs a pattern, as period_ is zero without one. With runs 18 and 6, position 44 gives offset
// 20; taking off 18 leaves 2, which is below 6, so it is a gap.
bool PenStroker::IsDash(long long position) const {
    long long offset = position % period_;
    bool dash = true;
    for (int run : *pattern_) {
        if (offset < run) return dash;
        offset -= run;
        dash = !dash;
    }
    return dash;
}

RegionData PenStroker::WideOutline(const std::vector<POINT>& points, bool closed) const {
    RegionData outline;
    // The outline is gathered one pixel beyond the clip bounds, whereas StrokeWide keeps to the
    // painter's bounds.
    WideLineRasterizer(detail::Inflated(dc_.Clip().Bounds(), 1), width_)
        .Stroke(points, closed, [&](int y, const std::vector<RegionData::Span>& spans) { outline.AppendRow(y, spans); });
    return outline;
}

// Painted row by row as the rasteriser finds them: no region is built.
void PenStroker::StrokeWide(const std::vector<POINT>& points, bool closed) {
    dc_.Paint(dc_.PenSource(), dc_.Mix(), [&](SpanPainter& painter) {
        WideLineRasterizer(painter.ClipBounds(), width_)
            .Stroke(points, closed, [&](int y, const std::vector<RegionData::Span>& spans) { painter.FillRow(y, spans); });
    });
}

}  // namespace plat::detail
