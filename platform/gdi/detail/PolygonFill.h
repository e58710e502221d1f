#pragma once
// The pixels inside a polygon with integer vertices: a pixel belongs to it
// when its centre lies inside under the fill mode (ALTERNATE: odd crossing
// count; WINDING: non-zero winding). Only rows and columns inside `window`
// are computed, so the cost follows the visible size, not the coordinates.

#include <vector>

#include "platform/gdi/RegionData.h"

namespace plat::detail {

RegionData FillPolygon(const std::vector<POINT>& points, int fillMode, const RECT& window);

}  // namespace plat::detail
