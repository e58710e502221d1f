#pragma once
// GBK text shaped in one font: the advance of every character and the
// glyphs that draw them. Made once by the FontEngine and shared between
// threads.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::detail {

struct ShapedText {
    struct Char {
        std::size_t offset;  // into the GBK text
        std::size_t bytes;   // 1, or 2 for a double-byte character
        int advance;         // pixels along the baseline
    };
    struct Glyph {
        int face;  // a rendering face of the FontEngine
        std::uint32_t index;
        std::size_t charIndex;  // the character drawn
        int dx;                 // from the character's start, along the baseline
        int dy;                 // from the baseline, downwards
    };

    // The advance of characters [first, last).
    int Width(std::size_t first, std::size_t last) const {
        int width = 0;
        for (std::size_t i = first; i < last && i < chars.size(); ++i) width += chars[i].advance;
        return width;
    }
    int Width() const { return Width(0, chars.size()); }
    // Where characters [first, last) start along the baseline, and then
    // where the last one ends.
    std::vector<int> Starts(std::size_t first, std::size_t last) const {
        std::vector<int> starts{0};
        for (std::size_t i = first; i < last && i < chars.size(); ++i)
            starts.push_back(starts.back() + chars[i].advance);
        return starts;
    }

    std::vector<Char> chars;
    std::vector<Glyph> glyphs;  // in character order
};

}  // namespace plat::detail
