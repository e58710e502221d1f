#include "platform/gdi/detail/ShapeRasterizer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gdi/GdiConstants.h"

namespace plat::detail {

// Cairo's fixed-point coordinates hold about 24 bits.
constexpr double kCairoLimit = 1 << 22;

double Local(double v, int origin) { return std::clamp(v - origin, -kCairoLimit, kCairoLimit); }

void AddArc(cairo_t* cr, const ShapePath::Element& e, const RECT& area) {
    double cx = Local(e.v[0], area.left), cy = Local(e.v[1], area.top);
    double rx = std::min(std::fabs(e.v[2]), kCairoLimit), ry = std::min(std::fabs(e.v[3]), kCairoLimit);
    if (rx <= 0 || ry <= 0) {
        cairo_line_to(cr, cx + rx * std::cos(e.v[4]), cy + ry * std::sin(e.v[4]));
        cairo_line_to(cr, cx + rx * std::cos(e.v[5]), cy + ry * std::sin(e.v[5]));
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc_negative(cr, 0, 0, 1, e.v[4], e.v[5]);
    cairo_restore(cr);
}

void AddPath(cairo_t* cr, const ShapePath& path, const RECT& area) {
    for (const auto& e : path.Elements()) {
        switch (e.kind) {
            case ShapePath::Element::Move:
                cairo_move_to(cr, Local(e.v[0], area.left), Local(e.v[1], area.top));
                break;
            case ShapePath::Element::Line:
                cairo_line_to(cr, Local(e.v[0], area.left), Local(e.v[1], area.top));
                break;
            case ShapePath::Element::Arc: AddArc(cr, e, area); break;
            case ShapePath::Element::Close: cairo_close_path(cr); break;
        }
    }
}

std::vector<std::vector<RegionData::Span>> Rows(cairo_surface_t* mask, int left) {
    const unsigned char* data = cairo_image_surface_get_data(mask);
    int stride = cairo_image_surface_get_stride(mask);
    int width = cairo_image_surface_get_width(mask), height = cairo_image_surface_get_height(mask);
    std::vector<std::vector<RegionData::Span>> rows(height);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width;) {
            if (row[x] < 128) {
                ++x;
                continue;
            }
            int start = x;
            while (x < width && row[x] >= 128) ++x;
            rows[y].push_back({left + start, left + x});
        }
    }
    return rows;
}

RegionData ShapeRasterizer::Fill(const ShapePath& path, int fillMode) const {
    return Render(path, 0, fillMode);
}

RegionData ShapeRasterizer::Stroke(const ShapePath& path, double width) const {
    return width > 0 ? Render(path, width, ALTERNATE) : RegionData();
}

RegionData ShapeRasterizer::Render(const ShapePath& path, double width, int fillMode) const {
    if (path.IsEmpty()) return {};
    RECT area = path.Bounds();
    int margin = static_cast<int>(std::ceil(width / 2)) + 1;
    area = {std::max(area.left - margin, window_.left), std::max(area.top - margin, window_.top),
            std::min(area.right + margin, window_.right), std::min(area.bottom + margin, window_.bottom)};
    if (area.left >= area.right || area.top >= area.bottom) return {};
    cairo_surface_t* mask =
        cairo_image_surface_create(CAIRO_FORMAT_A8, area.right - area.left, area.bottom - area.top);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return {};
    }
    cairo_t* cr = cairo_create(mask);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    detail::AddPath(cr, path, area);
    if (width > 0) {
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_set_fill_rule(cr, fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    auto rows = detail::Rows(mask, area.left);
    cairo_surface_destroy(mask);
    return RegionData::FromRows(area.top, rows);
}

}  // namespace plat::detail
