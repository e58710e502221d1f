#pragma once
// The edge to Pango and Cairo. It realises logical fonts at device sizes
// (through the face table of FontFaces.h), shapes GBK text (converted to
// UTF-8 here) into per-character advances and glyphs, and rasterises
// glyphs. Realised fonts and shaped texts are cached, so a text drawn
// again is neither converted nor shaped again. Safe from any thread:
// Pango is only used under the engine's lock.
//
// Shaping follows the original screens: no kerning and no ligatures (a
// text is as wide as the sum of its characters), hinted whole-pixel
// advances, and characters below 0x20 take no room. So texts of digits and
// the signs numbers are written with (most of what tables show, new at
// every update) are put together from their characters, each shaped once
// per font, instead of being shaped whole. Fonts under 20 pixels
// draw without anti-aliasing. Bold and italic that a family lacks are
// made from the regular face: bold by widening each glyph one pixel
// (advances stay), italic by slanting.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/detail/GlyphMask.h"
#include "platform/gdi/detail/ShapedText.h"
#include "platform/gdi/detail/TextFont.h"

namespace plat::detail {

class FontEngine {
public:
    // The character height of a font whose height is 0.
    static constexpr int kDefaultEm = 12;
    // Sizes from here on are anti-aliased.
    static constexpr int kSmoothFromEm = 20;
    // Larger sizes are drawn at this size.
    static constexpr int kMaxEm = 1024;

    static FontEngine& Instance();

    // `height` and `width` are the font's lfHeight and lfWidth in device
    // pixels (same signs).
    std::shared_ptr<const TextFont> Realise(const LOGFONT& font, int height, int width);
    std::shared_ptr<const ShapedText> Shape(const TextFont& font, std::string_view gbk);
    // Whether Shape puts the text together from its characters.
    static bool IsNumberText(std::string_view gbk);
    // The upright coverage of a glyph of a face named in a ShapedText;
    // null when the glyph has no ink.
    std::shared_ptr<const GlyphMask> Rasterise(int face, std::uint32_t glyph);
    // Whether fontconfig knows the family (UTF-8, compared without case).
    bool IsFamilyInstalled(std::string_view family);

private:
    FontEngine();
    ~FontEngine() = delete;
    std::shared_ptr<const ShapedText> ShapeAnew(const TextFont& font, std::string_view gbk);

    struct State;
    std::mutex lock_;
    std::unique_ptr<State> state_;
};

}  // namespace plat::detail
