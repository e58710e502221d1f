/*
 * Compares ShapeRasterizer with a straightforward Cairo rendering of the same path. WholeMask
 * replays the path on a mask covering the whole window and gathers the set pixels into a
 * RegionData, which Fill or Stroke must match exactly. Strokes are checked a second time through
 * the overload that hands over rows. Small builders supply the paths, and a single rasteriser
 * serves the whole table, so the order of the cases is part of the test.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/detail/ShapeRasterizer.h"

namespace gditest {
namespace {

using plat::RegionData;
using plat::detail::ShapePath;
using plat::detail::ShapeRasterizer;

// What Cairo draws for the path on a mask as large as the whole window:
// the pixels the rasteriser must find, however little of the mask it reads.
RegionData WholeMask(const ShapePath& path, const RECT& window, double width, int fillMode) {
    // The mask starts at the window's corner, so path coordinates lose that offset going in and
    // spans get it back coming out. With a left edge of -1, x = 0 falls in mask column 1.
    const int w = window.right - window.left, h = window.bottom - window.top;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(mask);
    // Without antialiasing a mask byte is either 0 or 255, so the threshold of 128 below never has
    // to judge partial coverage.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (const auto& e : path.Elements()) {
        const double x = e.v[0] - window.left, y = e.v[1] - window.top;
        switch (e.kind) {
            case ShapePath::Element::Move: cairo_move_to(cr, x, y); break;
            case ShapePath::Element::Line: cairo_line_to(cr, x, y); break;
            case ShapePath::Element::Arc:
                // The arc is drawn as a unit circle scaled to the two radii. Restoring the matrix
                // afterwards keeps that scale off later elements and off the pen, which would
                // otherwise stroke with an uneven width.
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_scale(cr, e.v[2], e.v[3]);
                cairo_arc_negative(cr, 0, 0, 1, e.v[4], e.v[5]);
                cairo_restore(cr);
                break;
            case ShapePath::Element::Close: cairo_close_path(cr); break;
        }
    }
    // A width of 0 selects filling; the fill mode plays no part in a stroke.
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
    // Cairo requires a flush before the pixels are read directly, and the data pointer is valid
    // only until the surface is destroyed.
    cairo_surface_flush(mask);
    const unsigned char* data = cairo_image_surface_get_data(mask);
    // Cairo may pad its rows, so they are stepped by the stride and not by w.
    const int stride = cairo_image_surface_get_stride(mask);
    std::vector<std::vector<RegionData::Span>> rows(h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (data[y * stride + x] < 128) continue;
            // The right end of a span is exclusive, so a pixel that touches it extends the span.
            // With a left edge of 0, pixels 3, 4, 5 and 7 give {3,6} and {7,8}.
            if (!rows[y].empty() && rows[y].back().right == window.left + x) {
                ++rows[y].back().right;
            } else {
                rows[y].push_back({window.left + x, window.left + x + 1});
            }
        }
    }
    cairo_surface_destroy(mask);
    return RegionData::FromRows(window.top, rows);
}

ShapePath Zigzag(int count, unsigned seed) {
    std::vector<POINT> points;
    for (int i = 0; i < count; ++i) {
        // A fixed generator makes the same seed give the same path on every run; unsigned overflow
        // simply wraps. Points fall in x from -20 to 279 and y from -20 to 179, so some can lie
        // outside the test's window.
        seed = seed * 1103515245 + 12345;
        points.push_back({static_cast<LONG>((seed >> 8) % 300) - 20, static_cast<LONG>((seed >> 16) % 200) - 20});
    }
    ShapePath path;
    path.Polyline(points, false);
    return path;
}

ShapePath Slanted(POINT from, POINT to) {
    ShapePath path;
    path.Polyline({from, to}, false);
    return path;
}

ShapePath Ellipse(double l, double t, double r, double b) {
    ShapePath path;
    path.Ellipse(l, t, r, b);
    return path;
}

ShapePath RoundBox() {
    ShapePath path;
    path.RoundRect(30, 20, 220, 150, 40, 25);
    return path;
}

// A pie: its arc joined to the centre, left open for the fill to close.
ShapePath OpenPie() {
    ShapePath path;
    path.MoveTo(120, 90);
    path.ArcNegative(120, 90, 90, 60, 0.3, -2.2);
    return path;
}

// Shapes drawn one after another, so what one leaves in the reused mask
// would show in the next: long slanted lines, zigzags reaching outside
// the window, arcs, and a stroke after a large fill.
TEST(ShapeRasterizerTest, FindsWhatCairoDrawsOnTheWholeWindow) {
    // The window is 258x182 and starts at -1, so code that assumed an origin of 0 would be off by
    // one pixel.
    const RECT window{-1, -1, 257, 181};
    struct Case {
        std::string name;
        ShapePath path;
        double width;  // 0: filled
        int fillMode;
    };
    // The two self-crossing cases build the same path from seed 3 and differ only in the fill
    // rule, so their pixels depend on fillMode being honoured.
    const std::vector<Case> cases = {
        {"long slanted line", Slanted({0, 0}, {250, 170}), 3, ALTERNATE},
        {"steep line", Slanted({100, -30}, {110, 200}), 2, ALTERNATE},
        {"flat line", Slanted({-50, 40}, {300, 43}), 5, ALTERNATE},
        {"zigzag", Zigzag(40, 7), 2, ALTERNATE},
        {"wide zigzag", Zigzag(25, 11), 7, ALTERNATE},
        {"filled ellipse", Ellipse(-30, -10, 240, 170), 0, ALTERNATE},
        {"ellipse outline", Ellipse(10, 10, 200, 120), 4, ALTERNATE},
        {"round box", RoundBox(), 0, WINDING},
        {"round box outline", RoundBox(), 3, ALTERNATE},
        {"open pie", OpenPie(), 0, ALTERNATE},
        {"self-crossing fill", Zigzag(12, 3), 0, WINDING},
        {"self-crossing even-odd", Zigzag(12, 3), 0, ALTERNATE},
        {"short line after fills", Slanted({40, 40}, {44, 41}), 2, ALTERNATE},
    };
    const ShapeRasterizer raster(window);
    for (const auto& c : cases) {
        RegionData found = c.width > 0 ? raster.Stroke(c.path, c.width) : raster.Fill(c.path, c.fillMode);
        RegionData expected = WholeMask(c.path, window, c.width, c.fillMode);
        // Two empty regions would compare equal, so the expected one must hold pixels for the
        // match to mean anything.
        EXPECT_FALSE(expected.IsEmpty()) << c.name;
        EXPECT_TRUE(found == expected) << c.name;
        if (c.width <= 0) continue;
        // The rows handed over one by one are the same pixels.
        RegionData rows;
        // The callback's rows are collected in a fresh region, so a missing, repeated or shifted
        // row shows up as a difference from the mask.
        raster.Stroke(c.path, c.width, [&](int y, const std::vector<RegionData::Span>& spans) {
            rows.AppendRow(y, spans);
        });
        EXPECT_TRUE(rows == expected) << c.name << " row by row";
    }
}

}  // namespace
}  // namespace gditest
