#pragma once
// Device coordinates saturate well inside 32 bits, so sums and widths of
// coordinates never overflow, however large the logical values are.

#include <algorithm>

namespace plat::detail {

inline constexpr long long kCoordLimit = 1LL << 28;

constexpr int ClampCoord(long long v) { return static_cast<int>(std::clamp(v, -kCoordLimit, kCoordLimit)); }

// The widest pen, in device pixels, that figures (rectangles, ellipses,
// arcs, polygons) are drawn with: their pixels are worked out over the
// clip widened by the pen, so a wider one would ask for memory no screen
// or page needs. Drawing a figure with a wider pen fails.
inline constexpr int kWidestFigurePen = 1024;

}  // namespace plat::detail
