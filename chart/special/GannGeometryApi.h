#pragma once
// The hexagon's geometry: angles in degrees (0 right, 90 up, growing
// counter-clockwise on screen) turned into points, and texts placed on the
// far side of a point from the centre.

#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CSize.h"

// Degrees to radians with pi taken as 3.1415926535.
inline constexpr double kGannDegreeFactor = 0.017453292519444445;

// The point at the angle and distance from the origin.
CPoint GannPointAt(CPoint origin, double degrees, double length);
// A text of the size beside the point, away from the origin.
CRect PlaceTextAwayFrom(CPoint origin, CPoint point, CSize size);
