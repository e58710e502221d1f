/*
 * Scan-converts an integer polygon into a region. The vertex ring becomes a list of sloped edges,
 * and each pixel row in the window is cut by the line through its pixel centres. The crossings,
 * sorted by x, bound the gaps that the fill mode counts as inside; those gaps become clipped
 * spans, and the rows of spans become the result.
 */
#include "platform/gdi/detail/PolygonFill.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/GdiConstants.h"

namespace plat::detail {

struct Edge {
    double top, bottom;  // rows covered: top <= y + 0.5 < bottom
    double x0, y0, slope;
    int direction;
};

struct Crossing {
    double x;
    int direction;
};

std::vector<Edge> Edges(const std::vector<POINT>& points) {
    std::vector<Edge> edges;
    for (std::size_t i = 0; i < points.size(); ++i) {
        POINT a = points[i], b = points[(i + 1) % points.size()];
        // A horizontal edge never crosses a row's centre line, and its slope would divide by zero.
        if (a.y == b.y) continue;
        double slope = (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
        edges.push_back({static_cast<double>(std::min(a.y, b.y)), static_cast<double>(std::max(a.y, b.y)),
                         static_cast<double>(a.x), static_cast<double>(a.y), slope, b.y > a.y ? 1 : -1});
    }
    return edges;
}

void AddSpan(std::vector<RegionData::Span>& row, double from, double to, const RECT& window) {
    // A pixel counts when its centre is at or past `from` and before `to`: 2.2 to 5.5 gives
    // columns 2 to 4, since the centre 5.5 is left to the next span.
    long long first = static_cast<long long>(std::ceil(from - 0.5));
    long long last = static_cast<long long>(std::ceil(to - 0.5));
    int left = static_cast<int>(std::max<long long>(first, window.left));
    int right = static_cast<int>(std::min<long long>(last, window.right));
    if (left >= right) return;
    // Crossings come sorted, so a span can only touch or overlap the last one; joining them keeps
    // the row's spans apart.
    if (!row.empty() && row.back().right >= left) {
        row.back().right = std::max(row.back().right, right);
    } else {
        row.push_back({left, right});
    }
}

std::vector<RegionData::Span> ScanRow(const std::vector<Edge>& edges, double yc, int fillMode,
                                      const RECT& window) {
    std::vector<Crossing> crossings;
    for (const auto& e : edges) {
        // The half-open test counts a vertex shared by two edges once, not twice.
        if (e.top <= yc && yc < e.bottom) crossings.push_back({e.x0 + (yc - e.y0) * e.slope, e.direction});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    std::vector<RegionData::Span> row;
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        // The count after crossing i holds for the gap up to crossing i + 1, so the last crossing
        // opens nothing.
        winding += fillMode == WINDING ? crossings[i].direction : 1;
        bool inside = fillMode == WINDING ? winding != 0 : (winding & 1) != 0;
        if (inside) AddSpan(row, crossings[i].x, crossings[i + 1].x, window);
    }
    return row;
}

RegionData FillPolygon(const std::vector<POINT>& points, int fillMode, const RECT& window) {
    if (points.size() < 3) return {};
    auto edges = detail::Edges(points);
    if (edges.empty()) return {};
    double minY = edges.front().top, maxY = edges.front().bottom;
    for (const auto& e : edges) {
        minY = std::min(minY, e.top);
        maxY = std::max(maxY, e.bottom);
    }
    int top = static_cast<int>(std::max<double>(minY, window.top));
    int bottom = static_cast<int>(std::min<double>(maxY, window.bottom));
    if (top >= bottom) return {};
    std::vector<std::vector<RegionData::Span>> rows(bottom - top);
    for (int y = top; y < bottom; ++y)
        rows[y - top] = detail::ScanRow(edges, y + 0.5, fillMode, window);
    return RegionData::FromRows(top, rows);
}

}  // namespace plat::detail
