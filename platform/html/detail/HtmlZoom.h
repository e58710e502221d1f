#pragma once
// The text sizes of the zoom levels 0 (smallest) to 4, as factors of the
// normal size of level 2.

namespace plat::detail {

inline constexpr int kHtmlZoomLevels = 5;
inline constexpr double kHtmlZoomFactors[kHtmlZoomLevels] = {0.75, 0.875, 1.0, 1.25, 1.5};

}  // namespace plat::detail
