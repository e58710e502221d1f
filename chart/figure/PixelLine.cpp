/*
 * Does whole-pixel line geometry on a point and a slope, with vertical lines flagged apart because
 * their slope is only a marker value. Through and WithSlope make the lines; Distance drops a
 * Perpendicular and finds its foot with Intersect, and PointAtDistance uses Distance to choose its
 * start. Results are cast to int, so a computed point can lie a fraction of a pixel off the line.
 */
#include "chart/figure/PixelLine.h"

#include <cmath>
#include <cstdlib>

PixelLine PixelLine::Through(CPoint a, CPoint b) {
    if (a.x == b.x) return WithSlope(a, kVerticalSlope);
    // The cast comes before the division to keep the fraction: (0,0) to (4,2) gives 0.5, not 0.
    return WithSlope(a, static_cast<double>(b.y - a.y) / (b.x - a.x));
}

PixelLine PixelLine::WithSlope(CPoint point, double slope) {
    PixelLine line;
    line.m_x0 = point.x;
    line.m_y0 = point.y;
    line.m_vertical = slope == kVerticalSlope;
    line.m_slope = slope;
    return line;
}

int PixelLine::YAt(int x) const { return static_cast<int>(m_y0 + (x - m_x0) * m_slope); }

// Divides by the slope, so CrossRect handles level lines before it gets here.
int PixelLine::XAt(int y) const { return static_cast<int>((y - m_y0) / m_slope + m_x0); }

int PixelLine::CrossRect(const RECT& rect, CPoint* first, CPoint* second) const {
    CPoint found[2];
    int count = 0;
    // A line through a corner meets two edges there: the corner counts once.
    const auto add = [&](bool crosses, CPoint point) {
        // The count test keeps a third crossing out of the two-element array. With slope 1 through
        // (0,0) and a 0..10 square, the left and top edges both give (0,0), stored once, and the
        // right edge gives (10,10).
        if (crosses && count < 2 && (count == 0 || point != found[0])) found[count++] = point;
    };
    if (m_vertical) {
        add(rect.left <= m_x0 && m_x0 <= rect.right, {m_x0, rect.top});
        add(rect.left <= m_x0 && m_x0 <= rect.right, {m_x0, rect.bottom});
    } else if (m_slope == 0.0) {
        add(rect.top <= m_y0 && m_y0 <= rect.bottom, {rect.left, m_y0});
        add(rect.top <= m_y0 && m_y0 <= rect.bottom, {rect.right, m_y0});
    } else {
        const int atLeft = YAt(rect.left);
        add(rect.top <= atLeft && atLeft <= rect.bottom, {rect.left, atLeft});
        const int atTop = XAt(rect.top);
        add(rect.left <= atTop && atTop <= rect.right, {atTop, rect.top});
        const int atRight = YAt(rect.right);
        add(rect.top <= atRight && atRight <= rect.bottom, {rect.right, atRight});
        const int atBottom = XAt(rect.bottom);
        add(rect.left < atBottom && atBottom <= rect.right, {atBottom, rect.bottom});
    }
    if (count == 1) found[1] = found[0];
    if (first != nullptr) *first = found[0];
    if (second != nullptr) *second = found[1];
    return count;
}

bool PixelLine::Intersect(const PixelLine& other, CPoint* at) const {
    if ((m_vertical && other.m_vertical) || m_slope == other.m_slope) return false;
    CPoint point;
    if (m_vertical) {
        point = {m_x0, other.YAt(m_x0)};
    } else if (other.m_vertical) {
        point = {other.m_x0, YAt(other.m_x0)};
    } else {
        // Both line equations solved for x: slope 1 through (0,0) and slope -1 through (0,10) give
        // 10 / 2 = 5. The y is then taken from the truncated x.
        const double x = (m_slope * m_x0 - other.m_slope * other.m_x0 + other.m_y0 - m_y0) / (m_slope - other.m_slope);
        point.x = static_cast<int>(x);
        point.y = static_cast<int>(m_slope * (point.x - m_x0) + m_y0);
    }
    if (at != nullptr) *at = point;
    return true;
}

double PixelLine::Distance(CPoint point) const {
    if (m_vertical) return point.x - m_x0;
    if (m_slope == 0.0) return point.y - m_y0;
    CPoint foot;
    // A perpendicular's slope differs from this line's, so the foot is set. For slope 1 through
    // (0,0) and the point (10,0) it is (5,5), at distance about 7.07.
    Intersect(Perpendicular(&point), &foot);
    const double length = std::hypot(static_cast<double>(point.x - foot.x), static_cast<double>(point.y - foot.y));
    return point.x < foot.x ? -length : length;
}

PixelLine PixelLine::Perpendicular(const CPoint* through) const {
    const CPoint point = through != nullptr ? *through : Origin();
    if (m_vertical) return WithSlope(point, 0.0);
    if (m_slope == 0.0) return WithSlope(point, kVerticalSlope);
    return WithSlope(point, -1.0 / m_slope);
}

CPoint PixelLine::PointAtDistance(CPoint from, double distance) const {
    const CPoint start = std::abs(Distance(from)) < 3.0 ? from : Origin();
    if (m_vertical) return {start.x, start.y + static_cast<int>(distance)};
    // The horizontal part of the distance, with its sign: slope 0.75 and distance 10 give 8 across
    // and 6 down.
    const double step = std::copysign(std::sqrt(distance * distance / (m_slope * m_slope + 1.0)), distance);
    return {start.x + static_cast<int>(step + 0.5), start.y + static_cast<int>(m_slope * step + 0.5)};
}
