/*
 * Does the hexagon's screen geometry, where y grows downwards, so the sine is subtracted to make
 * positive angles go up.
 */
#include "chart/special/GannGeometryApi.h"

#include <cmath>

CPoint GannPointAt(CPoint origin, double degrees, double length) {
    const double radians = degrees * kGannDegreeFactor;
    // Casts cut towards zero: 60 degrees at length 100 from (0, 0) gives (50, -86).
    return CPoint(origin.x + static_cast<int>(std::cos(radians) * length),
                  origin.y - static_cast<int>(std::sin(radians) * length));
}

CRect PlaceTextAwayFrom(CPoint origin, CPoint point, CSize size) {
    const int left = origin.x < point.x ? point.x : origin.x == point.x ? point.x - size.cx / 2 : point.x - size.cx;
    const int top = origin.y > point.y ? point.y - size.cy : origin.y == point.y ? point.y - size.cy / 2 : point.y;
    return CRect(left, top, left + size.cx, top + size.cy);
}
