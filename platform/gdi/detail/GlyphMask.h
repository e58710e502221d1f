#pragma once
// The coverage of one glyph in device pixels (0 = none, 255 = full),
// placed relative to the glyph's origin on the baseline. A mask lists
// its covered pixels as runs, so that drawing skips the others; glyphs
// drawn without anti-aliasing cover pixels fully or not at all, and such
// runs are filled a row at a time.

#include <cstdint>
#include <utility>
#include <vector>

namespace plat::detail {

struct GlyphMask {
    // Pixels [left, right) of row y, covered (fully, when solid).
    struct Run {
        int y;
        int left;
        int right;
    };

    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;  // row by row
    // Set by FindRuns when every pixel is covered fully or not at all.
    bool solid = false;
    std::vector<Run> runs;  // row by row, left to right
    // The pixels the runs cover, inside the mask's own box.
    int inkLeft = 0;
    int inkTop = 0;
    int inkRight = 0;
    int inkBottom = 0;

    std::uint8_t At(int x, int y) const { return alpha[static_cast<std::size_t>(y) * width + x]; }
    // Widened by one pixel to the right over itself: a bold face made from
    // a regular one.
    GlyphMask Emboldened() const;
    // Emboldened within the columns its ink already spans, without closing
    // a one-pixel gap between strokes: a glyph that keeps clear of its
    // neighbours.
    GlyphMask EmboldenedInside() const;
    // The columns [first, end) that hold any coverage; first >= end without
    // any.
    std::pair<int, int> InkSpan() const;
    // Turned by quarter turns counter-clockwise around the origin.
    GlyphMask Turned(int quarterTurns) const;
    // Lists the runs of covered pixels and tells whether the mask is solid.
    void FindRuns();
};

}  // namespace plat::detail
