/*
 * Collects, row by row, the column range that a path's lines and boxes can reach. AddLine and
 * AddBox pick the rows and pass unwidened x ranges to Extend, which adds the margin, clamps to the
 * mask and merges.
 */
#include "platform/gdi/detail/MaskRows.h"

#include <algorithm>
#include <cmath>

namespace plat::detail {

// Each row starts empty, with left at the width and right at 0, so the first Extend sets both
// ends.
MaskRows::MaskRows(int width, int height, double margin)
    : width_(width), height_(height), margin_(margin), left_(height, width), right_(height, 0) {}

void MaskRows::AddLine(double x0, double y0, double x1, double y1) {
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // Rows whose band, widened by the margin, meets the line.
    const double first = std::max(0.0, std::floor(y0 - margin_));
    const double last = std::min(height_ - 1.0, std::floor(y1 + margin_));
    const double rise = y1 - y0, slope = rise > 0 ? (x1 - x0) / rise : 0;
    for (double y = first; y <= last; ++y) {
        if (rise <= 0) {
            Extend(static_cast<int>(y), std::min(x0, x1), std::max(x0, x1));
            continue;
        }
        // The widened band is cut to the line's own ends. For (0, 0) to (10, 10) with margin 1,
        // row 4 spans x 3 to 6.
        const double a = x0 + slope * (std::max(y0, y - margin_) - y0);
        const double b = x0 + slope * (std::min(y1, y + 1 + margin_) - y0);
        Extend(static_cast<int>(y), std::min(a, b), std::max(a, b));
    }
}

void MaskRows::AddBox(double left, double top, double right, double bottom) {
    const double first = std::max(0.0, std::floor(top - margin_));
    const double last = std::min(height_ - 1.0, std::floor(bottom + margin_));
    for (double y = first; y <= last; ++y) Extend(static_cast<int>(y), left, right);
}

void MaskRows::Extend(int y, double from, double to) {
    // Truncating a clamped, non-negative value floors it; the right end
    // is rounded up past the last column reached.
    const double width = width_;
    const int left = static_cast<int>(std::clamp(from - margin_, 0.0, width));
    // Reaching x = 5.7 with margin 1 gives 8, an exclusive end.
    const int right = static_cast<int>(std::clamp(to + margin_ + 2, 0.0, width));
    left_[y] = std::min(left_[y], left);
    right_[y] = std::max(right_[y], right);
}

}  // namespace plat::detail
