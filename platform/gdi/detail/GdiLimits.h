#pragma once
// Device coordinates saturate well inside 32 bits, so sums and widths of
// coordinates never overflow, however large the logical values are.

#include <algorithm>

namespace plat::detail {

inline constexpr long long kCoordLimit = 1LL << 28;

constexpr int ClampCoord(long long v) { return static_cast<int>(std::clamp(v, -kCoordLimit, kCoordLimit)); }

}  // namespace plat::detail
