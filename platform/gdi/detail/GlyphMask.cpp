/*
 * Derives new glyph masks by turning or thickening coverage, and indexes covered pixels for
 * drawing. The thickening and turning methods leave the source untouched and do not rebuild the
 * run list, so FindRuns has to come last, once the coverage is final.
 */
#include "platform/gdi/detail/GlyphMask.h"

#include <algorithm>

namespace plat::detail {

// One quarter turn counter-clockwise: pixel (u, v) goes to (v, -u - 1).
GlyphMask TurnOnce(const GlyphMask& in) {
    // The box turns with the pixels: left 1, top -5, 3 wide and 5 high becomes left -5, top -4, 5
    // wide and 3 high.
    GlyphMask out;
    out.left = in.top;
    out.top = -(in.left + in.width);
    out.width = in.height;
    out.height = in.width;
    out.alpha.resize(in.alpha.size());
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x)
            out.alpha[static_cast<std::size_t>(y) * out.width + x] = in.At(in.width - 1 - y, x);
    }
    return out;
}

GlyphMask GlyphMask::Emboldened() const {
    GlyphMask out = *this;
    out.width = width + 1;
    out.alpha.assign(static_cast<std::size_t>(out.width) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t here = x < width ? At(x, y) : 0;
            std::uint8_t left = x > 0 ? At(x - 1, y) : 0;
            out.alpha[static_cast<std::size_t>(y) * out.width + x] = std::max(here, left);
        }
    }
    return out;
}

GlyphMask GlyphMask::EmboldenedInside() const {
    // Coverage over half is a stroke; a gap is what lies between two.
    constexpr std::uint8_t kHalf = 127;
    const int inkEnd = InkSpan().second;
    GlyphMask out = *this;
    for (int y = 0; y < height; ++y) {
        for (int x = 1; x < inkEnd; ++x) {
            // Reads come from the original, so thickening never spreads further than one pixel. A
            // row 255 0 0 255 becomes 255 255 0 255, while 255 0 255 keeps its gap.
            const bool closesGap = At(x, y) <= kHalf && x + 1 < width && At(x + 1, y) > kHalf;
            if (!closesGap) out.alpha[static_cast<std::size_t>(y) * width + x] = std::max(At(x, y), At(x - 1, y));
        }
    }
    return out;
}

std::pair<int, int> GlyphMask::InkSpan() const {
    int first = width;
    int end = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (At(x, y) == 0) continue;
            first = std::min(first, x);
            end = std::max(end, x + 1);
        }
    }
    return {first, end};
}

// Any nonzero coverage extends a run: 0 9 9 0 7 gives [1, 3) and [4, 5).
void GlyphMask::FindRuns() {
    runs.clear();
    solid = std::all_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a == 0 || a == 255; });
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            if (At(x, y) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && At(x, y) != 0) ++x;
            runs.push_back({y, start, x});
        }
    }
    inkLeft = width;
    inkRight = 0;
    for (const Run& run : runs) {
        inkLeft = std::min(inkLeft, run.left);
        inkRight = std::max(inkRight, run.right);
    }
    // Runs are listed top to bottom, so the first and last give the ink's rows.
    inkTop = runs.empty() ? 0 : runs.front().y;
    inkBottom = runs.empty() ? 0 : runs.back().y + 1;
}

GlyphMask GlyphMask::Turned(int quarterTurns) const {
    GlyphMask out = *this;
    // The mask wraps the count: 5 turns once and -1 turns three times.
    for (int i = 0; i < (quarterTurns & 3); ++i) out = detail::TurnOnce(out);
    return out;
}

}  // namespace plat::detail
