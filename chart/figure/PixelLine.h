#pragma once
// A straight line in pixels: a point on it and its slope (dy/dx), or a
// vertical line. The user line tools build their geometry from it:
// crossings with the plot area, parallels and perpendiculars, distances.
// Coordinates are whole pixels; conversions truncate toward zero.

#include <limits>

#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"

class PixelLine {
public:
    // The slope a vertical line carries.
    static constexpr double kVerticalSlope = std::numeric_limits<double>::max();

    PixelLine() = default;
    // Through two points; vertical when they share x.
    static PixelLine Through(CPoint a, CPoint b);
    // Through a point with the slope; kVerticalSlope makes it vertical.
    static PixelLine WithSlope(CPoint point, double slope);

    CPoint Origin() const { return {m_x0, m_y0}; }
    double Slope() const { return m_slope; }
    bool IsVertical() const { return m_vertical; }

    // The crossings with the rectangle's edges (left, top, right, bottom
    // in turn): 0, 1 or 2; with one the second repeats the first.
    int CrossRect(const RECT& rect, CPoint* first, CPoint* second) const;
    // False when both are vertical or the slopes are equal.
    bool Intersect(const PixelLine& other, CPoint* at) const;
    // Signed: below a horizontal line, right of a vertical one, else
    // right of the foot of the perpendicular are positive.
    double Distance(CPoint point) const;
    // Through the point, or through the origin when none is given.
    PixelLine Perpendicular(const CPoint* through = nullptr) const;
    // The point at the signed distance along the line from the given
    // point when it lies within 3 pixels of the line, else from the
    // origin.
    CPoint PointAtDistance(CPoint from, double distance) const;

private:
    int YAt(int x) const;
    int XAt(int y) const;

    int m_x0 = 0;
    int m_y0 = 0;
    double m_slope = 0.0;
    bool m_vertical = false;
};
