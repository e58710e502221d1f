#pragma once
// The coverage of one glyph in device pixels (0 = none, 255 = full),
// placed relative to the glyph's origin on the baseline.

#include <cstdint>
#include <vector>

namespace plat::detail {

struct GlyphMask {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;  // row by row

    std::uint8_t At(int x, int y) const { return alpha[static_cast<std::size_t>(y) * width + x]; }
    // Widened by one pixel to the right over itself: a bold face made from
    // a regular one.
    GlyphMask Emboldened() const;
    // Turned by quarter turns counter-clockwise around the origin.
    GlyphMask Turned(int quarterTurns) const;
};

}  // namespace plat::detail
