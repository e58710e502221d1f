/*
 * Draws a path through Cairo into an 8-bit mask and reads the mask back as rows of spans. Render
 * cuts the shape's box to the window, while PathFeed sends each element both to Cairo and to a
 * MaskRows bound of the columns each row may have covered. TakeRows then scans, reports and clears
 * just those columns. The mask buffer is kept per thread and must be all zero between shapes, so
 * the bound has to take in every byte Cairo writes.
 */
#include "platform/gdi/detail/ShapeRasterizer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/detail/MaskRows.h"

namespace plat::detail {

// Cairo's fixed-point coordinates hold about 24 bits.
constexpr double kCairoLimit = 1 << 22;

namespace {

// Hands the path to Cairo and to the bound of the rows it may cover.
class PathFeed {
public:
    PathFeed(cairo_t* cr, MaskRows& rows, const RECT& area) : cr_(cr), rows_(rows), area_(area) {}

    void Add(const ShapePath& path) {
        for (const auto& e : path.Elements()) {
            switch (e.kind) {
                case ShapePath::Element::Move:
                    // A fill closes the figure left open by a move, so its closing edge must be in
                    // the bound before the start changes.
                    CloseBound();
                    cairo_move_to(cr_, X(e.v[0]), Y(e.v[1]));
                    start_ = current_ = {X(e.v[0]), Y(e.v[1])};
                    open_ = true;
                    break;
                case ShapePath::Element::Line: LineTo(X(e.v[0]), Y(e.v[1])); break;
                case ShapePath::Element::Arc: Arc(e); break;
                case ShapePath::Element::Close:
                    cairo_close_path(cr_);
                    CloseBound();
                    break;
            }
        }
        // A fill closes every open figure.
        CloseBound();
    }

private:
    struct Point {
        double x;
        double y;
    };

    // Shifts from device to mask coordinates, then limits the result so that it fits Cairo's
    // fixed-point range.
    double X(double v) const { return std::clamp(v - area_.left, -kCairoLimit, kCairoLimit); }
    double Y(double v) const { return std::clamp(v - area_.top, -kCairoLimit, kCairoLimit); }

    void LineTo(double x, double y) {
        cairo_line_to(cr_, x, y);
        Reach({x, y});
    }

    // Cairo joins the current point to where an arc starts.
    void Reach(Point to) {
        // With no figure open, Cairo begins one at this point instead of drawing a line to it, so
        // there is no edge to add to the bound.
        if (!open_) {
            start_ = to;
            open_ = true;
        } else {
            rows_.AddLine(current_.x, current_.y, to.x, to.y);
        }
        current_ = to;
    }

    void CloseBound() {
        if (open_) rows_.AddLine(current_.x, current_.y, start_.x, start_.y);
        // As in Cairo, the current point goes back to the start of the figure once it is closed.
        current_ = start_;
    }

    void Arc(const ShapePath::Element& e) {
        double cx = X(e.v[0]), cy = Y(e.v[1]);
        double rx = std::min(std::fabs(e.v[2]), kCairoLimit), ry = std::min(std::fabs(e.v[3]), kCairoLimit);
        Point from{cx + rx * std::cos(e.v[4]), cy + ry * std::sin(e.v[4])};
        Point to{cx + rx * std::cos(e.v[5]), cy + ry * std::sin(e.v[5])};
        // A zero scale would put the Cairo context into an error state, so a flat arc is drawn as
        // lines through its two end points.
        if (rx <= 0 || ry <= 0) {
            LineTo(from.x, from.y);
            LineTo(to.x, to.y);
            return;
        }
        // The arc is a unit circle stretched by the matrix. Restoring keeps the path but drops the
        // scale, so a later stroke has a pen of even width.
        cairo_save(cr_);
        cairo_translate(cr_, cx, cy);
        cairo_scale(cr_, rx, ry);
        cairo_arc_negative(cr_, 0, 0, 1, e.v[4], e.v[5]);
        cairo_restore(cr_);
        Reach(from);
        // The box of the whole ellipse stands for the arc in the bound; columns it adds needlessly
        // only cost some scanning.
        rows_.AddBox(cx - rx, cy - ry, cx + rx, cy + ry);
        current_ = to;
    }

    cairo_t* cr_;
    MaskRows& rows_;
    RECT area_;
    Point start_{};
    Point current_{};
    bool open_ = false;
};

// A mask kept clear between shapes, so a shape clears only the columns
// it may have covered instead of its whole box.
std::vector<unsigned char>& ClearMask(std::size_t bytes) {
    // One buffer per thread needs no lock. It is still being read while the sink runs, so a sink
    // must not rasterise another shape on the same thread.
    thread_local std::vector<unsigned char> mask;
    // Only growth writes zeros here; otherwise the buffer is clear because TakeRows cleared it.
    // Being all zero, it can serve the next shape with a different stride.
    if (mask.size() < bytes) mask.assign(bytes, 0);
    return mask;
}

// The covered pixels of the mask's rows, each row cleared after it is
// read.
void TakeRows(unsigned char* data, int stride, const MaskRows& bound, const RECT& area,
              const ShapeRasterizer::RowSink& sink) {
    // Reused from row to row, so a sink must copy any spans it wants to keep.
    std::vector<RegionData::Span> spans;
    for (int y = 0; y < area.bottom - area.top; ++y) {
        const int from = bound.Left(y), to = bound.Right(y);
        if (from >= to) continue;
        unsigned char* row = data + static_cast<std::size_t>(y) * stride;
        spans.clear();
        for (int x = from; x < to;) {
            // Most of a row is clear: skip it eight bytes at a time.
            std::uint64_t word;
            // The bounds test comes first, so the eight bytes never pass `to`; memcpy allows the
            // read at any alignment.
            if (x + 8 <= to && (std::memcpy(&word, row + x, 8), word == 0)) {
                x += 8;
                continue;
            }
            if (row[x] < 128) {
                ++x;
                continue;
            }
            int start = x;
            while (x < to && row[x] >= 128) ++x;
            // Adding area.left brings mask columns back to device columns.
            spans.push_back({area.left + start, area.left + x});
        }
        // Clears the whole bounded part, not just the spans, to leave the mask zero for the next
        // shape.
        std::memset(row + from, 0, static_cast<std::size_t>(to - from));
        if (!spans.empty()) sink(area.top + y, spans);
    }
}

}  // namespace

RegionData ShapeRasterizer::Fill(const ShapePath& path, int fillMode) const {
    return Render(path, 0, fillMode);
}

RegionData ShapeRasterizer::Stroke(const ShapePath& path, double width) const {
    // Render takes a line width of 0 as a request to fill, so a pen without width has to stop
    // here. The fill mode passed along is not used for a stroke.
    return width > 0 ? Render(path, width, ALTERNATE) : RegionData();
}

void ShapeRasterizer::Stroke(const ShapePath& path, double width, const RowSink& sink) const {
    if (width > 0) Render(path, width, ALTERNATE, sink);
}

RegionData ShapeRasterizer::Render(const ShapePath& path, double lineWidth, int fillMode) const {
    RegionData region;
    Render(path, lineWidth, fillMode, [&](int y, const std::vector<RegionData::Span>& spans) {
        region.AppendRow(y, spans);
    });
    return region;
}

void ShapeRasterizer::Render(const ShapePath& path, double lineWidth, int fillMode, const RowSink& sink) const {
    if (path.IsEmpty()) return;
    RECT area = path.Bounds();
    // Room for half the pen on each side and one pixel more: a width of 3 gives 2 + 1 = 3, a fill
    // gives 1. Round joins reach no further than half the width, as mitred ones could.
    int margin = static_cast<int>(std::ceil(lineWidth / 2)) + 1;
    area = {std::max(area.left - margin, window_.left), std::max(area.top - margin, window_.top),
            std::min(area.right + margin, window_.right), std::min(area.bottom + margin, window_.bottom)};
    if (area.left >= area.right || area.top >= area.bottom) return;
    const int width = area.right - area.left, height = area.bottom - area.top;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
    auto& data = detail::ClearMask(static_cast<std::size_t>(stride) * height);
    cairo_surface_t* mask = cairo_image_surface_create_for_data(data.data(), CAIRO_FORMAT_A8, width, height, stride);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        // Nothing has been drawn yet, so the shared mask is still clear.
        return;
    }
    // Cairo keeps within a tenth of a pixel of the true outline.
    MaskRows bound(width, height, std::ceil(lineWidth / 2) + 1);
    cairo_t* cr = cairo_create(mask);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    detail::PathFeed(cr, bound, area).Add(path);
    if (lineWidth > 0) {
        cairo_set_line_width(cr, lineWidth);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_set_fill_rule(cr, fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    // Drawing must be flushed before the bytes are read directly. Destroying the surface leaves
    // the buffer alone, as it belongs to this thread's mask.
    cairo_surface_flush(mask);
    cairo_surface_destroy(mask);
    detail::TakeRows(data.data(), stride, bound, area, sink);
}

}  // namespace plat::detail
