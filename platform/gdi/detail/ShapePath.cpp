/*
 * Records an outline as a list of move, line, arc and close elements, and grows a bounding box
 * with each point added. The compound shapes are built from the same basic calls, so the box
 * follows without extra work. Bounds then turns it into whole pixels for whoever rasterises the
 * elements.
 */
#include "platform/gdi/detail/ShapePath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gdi/detail/GdiLimits.h"

namespace plat::detail {

void ShapePath::MoveTo(double x, double y) {
    elements_.push_back({Element::Move, {x, y}});
    Extend(x, y);
}

void ShapePath::LineTo(double x, double y) {
    elements_.push_back({Element::Line, {x, y}});
    Extend(x, y);
}

void ShapePath::ArcNegative(double cx, double cy, double rx, double ry, double from, double to) {
    elements_.push_back({Element::Arc, {cx, cy, rx, ry, from, to}});
    // The box takes in the whole ellipse, not just the part swept, so it may be larger than the
    // arc but never smaller.
    Extend(cx - std::fabs(rx), cy - std::fabs(ry));
    Extend(cx + std::fabs(rx), cy + std::fabs(ry));
}

void ShapePath::Close() { elements_.push_back({Element::Close, {}}); }

void ShapePath::Polyline(const std::vector<POINT>& points, bool closed) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        double x = points[i].x + 0.5, y = points[i].y + 0.5;
        if (i == 0) {
            MoveTo(x, y);
        } else {
            LineTo(x, y);
        }
    }
    if (closed && !points.empty()) Close();
}

void ShapePath::Ellipse(double left, double top, double right, double bottom) {
    double cx = (left + right) / 2, cy = (top + bottom) / 2;
    double rx = (right - left) / 2, ry = (bottom - top) / 2;
    MoveTo(cx + rx, cy);
    // The arc starts where the move ended, at the rightmost point, so the line that joins them has
    // no length.
    ArcNegative(cx, cy, rx, ry, 0, -2 * std::numbers::pi);
    Close();
}

void ShapePath::RoundRect(double left, double top, double right, double bottom, double rx, double ry) {
    constexpr double pi = std::numbers::pi;
    rx = std::clamp(rx, 0.0, (right - left) / 2);
    ry = std::clamp(ry, 0.0, (bottom - top) / 2);
    MoveTo(right - rx, top);
    // Corners run top left, bottom left, bottom right, top right; the sides are the lines that
    // join each arc to the one before. With y downward, -pi / 2 is the top.
    ArcNegative(left + rx, top + ry, rx, ry, -pi / 2, -pi);
    ArcNegative(left + rx, bottom - ry, rx, ry, pi, pi / 2);
    ArcNegative(right - rx, bottom - ry, rx, ry, pi / 2, 0);
    ArcNegative(right - rx, top + ry, rx, ry, 0, -pi / 2);
    Close();
}

RECT ShapePath::Bounds() const {
    if (elements_.empty()) return {};
    return {ClampCoord(static_cast<long long>(std::floor(minX_))),
            ClampCoord(static_cast<long long>(std::floor(minY_))),
            ClampCoord(static_cast<long long>(std::ceil(maxX_)) + 1),
            ClampCoord(static_cast<long long>(std::ceil(maxY_)) + 1)};
}

void ShapePath::Extend(double x, double y) {
    // The first point sets the box outright; growing it from the initial zeros would always take
    // in (0, 0).
    if (!hasBounds_) {
        minX_ = maxX_ = x;
        minY_ = maxY_ = y;
        hasBounds_ = true;
        return;
    }
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minY_ = std::min(minY_, y);
    maxY_ = std::max(maxY_, y);
}

}  // namespace plat::detail
