#pragma once
// Draws shaped text on a device context in the DC's text colour, inside
// its clip and, when given, a bounding rectangle. Positions are device
// pixels: an origin on the baseline, and offsets along it. Glyph coverage
// is blended on colour surfaces and thresholded on monochrome ones; the
// raster operation does not apply to text.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/gdi/RegionData.h"
#include "platform/gdi/detail/DcText.h"
#include "platform/gdi/detail/GlyphMask.h"

namespace plat::detail {

// The pixel with each colour channel moved towards the ink's by alpha /
// 255 (1 to 254), rounded half away from the pixel's; the top byte clear.
Pixel MixedPixel(Pixel pixel, Pixel ink, std::uint8_t alpha);

class TextPainter {
public:
    TextPainter(const DcText& text, const RECT* bounds);
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;
    // Reports the pixels touched as damage.
    ~TextPainter();

    // The character cells in the background colour, when the background
    // mode is OPAQUE.
    void Background(POINT origin, int width);
    // Characters [first, last), character i starting starts[i - first]
    // pixels along the baseline.
    void Glyphs(const ShapedText& text, std::size_t first, std::size_t last, const std::vector<int>& starts,
                POINT origin);
    // The font's underline and strike-out over `width`.
    void Decorations(POINT origin, int width);
    // An underline from `from` to `to` along the baseline.
    void Underline(POINT origin, int from, int to);
    // A text record for a recording DC: what was shown, its cells, and
    // the reference point the caller gave (device coordinates).
    void Record(std::string_view shown, POINT origin, int width, POINT reference);

private:
    void Band(POINT origin, int from, int to, int top, int bottom, COLORREF color);
    void Blend(const GlyphMask& mask, int left, int top);
    // A mask run by run, its runs filled when solid and blended pixel by
    // pixel otherwise: wholly inside a rectangular clip, or inside any.
    void PaintInside(const GlyphMask& mask, int left, int top);
    void PaintInClip(const GlyphMask& mask, int left, int top);
    void MixPixel(Pixel& pixel, std::uint8_t alpha) const;

    const DcText& text_;
    DeviceContext& dc_;
    const RECT* bounds_;
    // The DC's clip inside the bounds: a region, the DC's own or made here
    // (bounded_), or none when it is the rectangle clipBounds_.
    std::optional<RegionData> bounded_;
    const RegionData* clip_ = nullptr;
    RECT clipBounds_{};
    bool clipIsRect_ = false;
    Surface* target_;
    Pixel ink_;
    bool mono_;
    RECT touched_{};
};

}  // namespace plat::detail
