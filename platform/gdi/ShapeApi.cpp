/*
 * Draws closed figures and arcs by turning them into pixel sets first and painting those sets
 * afterwards. The box-based calls go through WithBox, which finds the DC, sets up the pen and
 * converts the box to device pixels; a builder then makes a Figure, Draw paints its brush and pen
 * parts, and a DrawRecord is left on the DC. Polygon takes points instead of a box, so it repeats
 * those checks itself. An open arc has no fill and is painted by the pen directly.
 */
#include "platform/gdi/ShapeApi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/detail/DcTable.h"
#include "platform/gdi/detail/GdiLimits.h"
#include "platform/gdi/detail/PenStroker.h"
#include "platform/gdi/detail/PolygonFill.h"
#include "platform/gdi/detail/ShapeRasterizer.h"

namespace plat::detail {

// What a figure covers: the brush paints `fill` minus `outline`, then the
// pen draws the outline (by `stroke` when it has a dash style to keep).
struct Figure {
    RegionData fill;
    RegionData outline;
    // When empty, Draw paints `outline` as it stands.
    std::function<void(detail::PenStroker&)> stroke;
};

// The outline is subtracted before the brush paints, so brush and pen do not touch the same pixel
// twice; under an XOR mix a shared pixel would otherwise be changed by both.
void Draw(detail::DeviceContext& dc, detail::PenStroker& pen, const Figure& figure) {
    if (auto brush = dc.CurrentBrushSource()) {
        RegionData area = figure.fill.Subtract(figure.outline);
        dc.Paint(*brush, dc.Mix(), [&](detail::SpanPainter& painter) { painter.FillRegion(area); });
    }
    if (figure.stroke) {
        figure.stroke(pen);
    } else {
        pen.Paint(figure.outline);
    }
}

// Figures are computed a little beyond the clip, so outlines found as
// the edge of a fill never appear along the clip's edge.
RECT Window(detail::DeviceContext& dc, const detail::PenStroker& pen) {
    RECT b = dc.Clip().Bounds();
    // A pen 5 pixels wide gives 7 extra pixels on each side of the clip bounds.
    int margin = pen.Width() + 2;
    return {b.left - margin, b.top - margin, b.right + margin, b.bottom + margin};
}

detail::ShapeRasterizer Rasterizer(detail::DeviceContext& dc, const detail::PenStroker& pen) {
    return detail::ShapeRasterizer(Window(dc, pen));
}

// How far a wide pen's centre line lies inside the figure's edge.
double PenInset(const detail::PenStroker& pen) { return pen.IsInsideFrame() ? pen.Width() / 2.0 : 0.5; }

// A curved figure: the fill from `shape`, the outline as the fill's edge
// for a one-pixel pen or as the stroke of `centreLine` for a wider one.
Figure Curved(detail::DeviceContext& dc, const detail::PenStroker& pen, const RegionData& fill,
              const std::function<detail::ShapePath(double inset)>& centreLine) {
    Figure figure{fill, {}, {}};
    // Without a pen the outline stays empty, so the brush covers the whole fill.
    if (pen.IsNull()) return figure;
    if (pen.IsCosmetic()) {
        // The pixels of the fill that touch the outside become the outline, which makes it match
        // the fill's shape exactly.
        figure.outline = fill.Frame(1, 1);
    } else {
        // An inside-frame pen of width 6 is centred 3 pixels in, so its stroke reaches just to the
        // figure's edge; other wide pens are centred half a pixel in and spill over it.
        figure.outline = Rasterizer(dc, pen).Stroke(centreLine(PenInset(pen)), pen.Width());
    }
    return figure;
}

// An ellipse by centre and radii in device pixels. It uses two kinds of angle: the parameter
// angle, which arcs along the ellipse need, and the plain ray angle, which the circular Wedge
// needs. They agree only when the radii are equal or the ray lies along an axis. With rx 20 and ry
// 10, a ray at 45 degrees has a parameter angle of about 63.4 degrees.
struct EllipseGeometry {
    double cx, cy, rx, ry;
    detail::ShapePath Path(double inset) const {
        detail::ShapePath path;
        path.Ellipse(cx - rx + inset, cy - ry + inset, cx + rx - inset, cy + ry - inset);
        return path;
    }
    // The parameter angle where the ray towards `p` (a pixel) meets the ellipse.
    double ParamTowards(POINT p) const { return std::atan2((p.y + 0.5 - cy) * rx, (p.x + 0.5 - cx) * ry); }
    // The half added to each coordinate aims at the pixel's centre, as in ParamTowards.
    double RayTowards(POINT p) const { return std::atan2(p.y + 0.5 - cy, p.x + 0.5 - cx); }
    // ArcNegative runs towards smaller angles, which is counter-clockwise on screen because y
    // grows downwards.
    void AddArc(detail::ShapePath& path, double inset, double from, double to) const {
        path.ArcNegative(cx, cy, rx - inset, ry - inset, from, to);
    }
};

// Halves are kept as doubles: a box from 0 to 5 has its centre and its radius at 2.5.
EllipseGeometry EllipseIn(const RECT& r) {
    return {(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0, (r.right - r.left) / 2.0,
            (r.bottom - r.top) / 2.0};
}

// The sector between two rays, large enough to cover the ellipse.
detail::ShapePath Wedge(const EllipseGeometry& e, double from, double to) {
    // With radii 20 and 10 the reach is 44, so the sector's round edge stays clear of the ellipse
    // and only its two straight sides cut.
    double reach = 2 * std::max(e.rx, e.ry) + 4;
    // Equal angles would give an arc of no length; a full turn back makes the sector cover
    // everything.
    if (from == to) to -= 2 * std::numbers::pi;
    detail::ShapePath path;
    path.MoveTo(e.cx, e.cy);
    path.ArcNegative(e.cx, e.cy, reach, reach, from, to);
    path.Close();
    return path;
}

// `rect` and `points` are stored in the units the caller passes, which are device pixels
// throughout this code.
DrawRecord RecordOf(const detail::DeviceContext& dc, DrawOp op, const RECT& rect, std::vector<POINT> points = {}) {
    DrawRecord record = dc.MakeRecord(op);
    record.rect = rect;
    record.points = std::move(points);
    return record;
}

// Runs a figure drawing on an existing DC with a non-empty device box;
// fails for a pen too wide to draw figures with.
template <class Build>
BOOL WithBox(HDC hdc, const RECT& logical, Build&& build) {
    // An unknown DC and a pen over the limit both fail before the box is looked at, so too wide a
    // pen gives FALSE even for an empty box.
    auto* dc = detail::DcTable::Instance().Find(hdc);
    if (dc == nullptr) return FALSE;
    detail::PenStroker pen(*dc);
    if (pen.Width() > detail::kWidestFigurePen) return FALSE;
    RECT box = dc->ToDeviceOrdered(logical);
    // An empty box counts as success, but nothing is drawn or recorded.
    if (box.left >= box.right || box.top >= box.bottom) return TRUE;
    build(*dc, pen, box);
    return TRUE;
}

Figure RectangleFigure(detail::DeviceContext& dc, const detail::PenStroker& pen, const RECT& r) {
    Figure figure{RegionData(r), {}, {}};
    if (pen.IsNull()) {
        // The box (0, 0, 10, 10) fills 9 by 9 pixels; a box one pixel wide or high becomes empty
        // and draws nothing.
        figure.fill = RegionData(RECT{r.left, r.top, r.right - 1, r.bottom - 1});
    } else if (pen.IsCosmetic() && r.right - r.left >= 2 && r.bottom - r.top >= 2) {
        // Corners are the pixels the pen visits, so the exclusive right and bottom edges move in
        // by one: a box ending at 10 has its last corner at 9.
        std::vector<POINT> corners{
            {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
        // The full frame is reserved even though a dashed pen may not paint all of it, so the
        // brush stays out of the gaps as well.
        figure.outline = figure.fill.Frame(1, 1);
        // The corners are captured by value because the function object outlives this call.
        figure.stroke = [corners](detail::PenStroker& p) { p.Stroke(corners, true); };
    } else if (pen.IsCosmetic()) {
        // A box less than two pixels wide or high is all edge, leaving nothing for the brush.
        figure.outline = figure.fill;
    } else {
        double d = PenInset(pen);
        detail::ShapePath path;
        path.MoveTo(r.left + d, r.top + d);
        path.LineTo(r.right - d, r.top + d);
        path.LineTo(r.right - d, r.bottom - d);
        path.LineTo(r.left + d, r.bottom - d);
        path.Close();
        figure.outline = Rasterizer(dc, pen).Stroke(path, pen.Width());
    }
    return figure;
}

void DrawRectangle(detail::DeviceContext& dc, detail::PenStroker& pen, const RECT& box) {
    Draw(dc, pen, RectangleFigure(dc, pen, box));
    dc.Record(RecordOf(dc, DrawOp::Rectangle, box));
}

// `corner` is the logical size of the corner ellipses.
void DrawRoundRect(detail::DeviceContext& dc, detail::PenStroker& pen, const RECT& box, POINT corner) {
    const auto& m = dc.State().mapping;
    // Mapping the origin too and subtracting it removes the offset, leaving only the scale. Under
    // a one-to-one mapping a corner of 20 by 10 gives radii 10 and 5; the absolute value covers
    // flipped axes.
    POINT size = m.ToDevice(corner), zero = m.ToDevice(POINT{0, 0});
    double rx = std::abs(size.x - zero.x) / 2.0, ry = std::abs(size.y - zero.y) / 2.0;
    auto centreLine = [&](double inset) {
        detail::ShapePath path;
        path.RoundRect(box.left + inset, box.top + inset, box.right - inset, box.bottom - inset, rx, ry);
        return path;
    };
    // Inset 0 gives the true edge for the fill; Curved calls the same function again with the
    // pen's inset when it needs a centre line.
    Draw(dc, pen, Curved(dc, pen, Rasterizer(dc, pen).Fill(centreLine(0), ALTERNATE), centreLine));
    dc.Record(
        RecordOf(dc, DrawOp::RoundRect, box, {POINT{static_cast<LONG>(rx * 2), static_cast<LONG>(ry * 2)}}));
}

void DrawEllipse(detail::DeviceContext& dc, detail::PenStroker& pen, const RECT& box) {
    EllipseGeometry e = EllipseIn(box);
    auto centreLine = [&](double inset) { return e.Path(inset); };
    Draw(dc, pen, Curved(dc, pen, Rasterizer(dc, pen).Fill(e.Path(0), ALTERNATE), centreLine));
    dc.Record(RecordOf(dc, DrawOp::Ellipse, box));
}

enum class ArcKind { Arc, Pie, Chord };

// Shared by the three arc calls. The cut is made in pixel sets, by intersecting the whole ellipse
// with a sector or a closed arc, while wide pens stroke a path built from the same angles.
BOOL DrawArcFigure(HDC hdc, const RECT& logical, POINT start, POINT end, ArcKind kind) {
    return WithBox(hdc, logical, [&](detail::DeviceContext& dc, detail::PenStroker& pen, const RECT& box) {
        auto& m = dc.State().mapping;
        POINT s = m.ToDevice(start), t = m.ToDevice(end);
        EllipseGeometry e = EllipseIn(box);
        detail::ShapeRasterizer raster = Rasterizer(dc, pen);
        RegionData whole = raster.Fill(e.Path(0), ALTERNATE);
        // The sector is a circle's, so it takes ray angles, not the parameter angles used for the
        // ellipse path below.
        RegionData wedge = raster.Fill(Wedge(e, e.RayTowards(s), e.RayTowards(t)), ALTERNATE);
        double from = e.ParamTowards(s), to = e.ParamTowards(t);
        // Same rule as in Wedge: equal rays mean the full ellipse.
        if (from == to) to -= 2 * std::numbers::pi;
        auto centreLine = [&](double inset) {
            detail::ShapePath path;
            // Starting at the centre makes the path run out to the arc, and Close then brings it
            // back. A chord has no such point, so Close joins the arc's two ends directly.
            if (kind == ArcKind::Pie) path.MoveTo(e.cx, e.cy);
            e.AddArc(path, inset, from, to);
            if (kind != ArcKind::Arc) path.Close();
            return path;
        };
        if (kind == ArcKind::Arc) {
            if (pen.IsCosmetic()) {
                // Taking a slice of the whole ellipse's edge makes a thin arc land on the same
                // pixels as an Ellipse outline in the same box.
                pen.Paint(whole.Frame(1, 1).Intersect(wedge));
            } else {
                pen.Paint(raster.Stroke(centreLine(PenInset(pen)), pen.Width()));
            }
        } else {
            // Intersecting with the whole ellipse keeps pies and chords from covering a pixel that
            // Ellipse would leave out.
            RegionData fill = kind == ArcKind::Pie ? whole.Intersect(wedge)
                                                   : whole.Intersect(raster.Fill(centreLine(0), ALTERNATE));
            Draw(dc, pen, Curved(dc, pen, fill, centreLine));
        }
        DrawOp op = kind == ArcKind::Arc ? DrawOp::Arc : kind == ArcKind::Pie ? DrawOp::Pie : DrawOp::Chord;
        dc.Record(RecordOf(dc, op, box, {s, t}));
    });
}

}  // namespace plat::detail

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    return plat::detail::WithBox(hdc, {left, top, right, bottom}, plat::detail::DrawRectangle);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
    return plat::detail::WithBox(hdc, {left, top, right, bottom},
                                        [&](plat::detail::DeviceContext& dc, plat::detail::PenStroker& pen, const RECT& box) {
                                            plat::detail::DrawRoundRect(dc, pen, box, {width, height});
                                        });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    return plat::detail::WithBox(hdc, {left, top, right, bottom}, plat::detail::DrawEllipse);
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    return plat::detail::DrawArcFigure(hdc, {left, top, right, bottom}, {xStart, yStart}, {xEnd, yEnd},
                                              plat::detail::ArcKind::Arc);
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    return plat::detail::DrawArcFigure(hdc, {left, top, right, bottom}, {xStart, yStart}, {xEnd, yEnd},
                                              plat::detail::ArcKind::Pie);
}

BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    return plat::detail::DrawArcFigure(hdc, {left, top, right, bottom}, {xStart, yStart}, {xEnd, yEnd},
                                              plat::detail::ArcKind::Chord);
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    using namespace plat::detail;
    auto* dc = plat::detail::DcTable::Instance().Find(hdc);
    if (dc == nullptr || points == nullptr || count < 2) return FALSE;
    plat::detail::PenStroker pen(*dc);
    if (pen.Width() > plat::detail::kWidestFigurePen) return FALSE;
    auto device = dc->ToDevice(points, count);
    Figure figure{
        plat::detail::FillPolygon(device, dc->State().polyFillMode, Window(*dc, pen)), pen.Outline(device, true), {}};
    // The points are captured by reference, which holds only because Draw finishes before they are
    // moved into the record below.
    if (pen.IsCosmetic()) figure.stroke = [&device](plat::detail::PenStroker& p) { p.Stroke(device, true); };
    Draw(*dc, pen, figure);
    plat::DrawRecord record = dc->MakeRecord(plat::DrawOp::Polygon);
    record.points = std::move(device);
    dc->Record(std::move(record));
    return TRUE;
}
