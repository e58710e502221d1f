/*
 * Paints shaped text on a device context: background, glyph masks, underline and strike-out, plus
 * a record of the call when recording is on. Positions are given along and below the baseline and
 * turned into device offsets by the font. Bands of colour go through the context's own Paint,
 * while glyphs are blended straight into the target's pixels, so the clip is worked out once at
 * construction for them. The area the glyphs touch is gathered along the way and reported as
 * damage when the painter is destroyed.
 */
#include "platform/gdi/detail/TextPainter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/detail/DeviceRect.h"
#include "platform/gdi/detail/GlyphCache.h"

namespace plat::detail {

RECT Ordered(POINT a, POINT b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Boxes that do not meet give an inverted result, so callers test it with IsEmpty or replace it.
RECT Intersection(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The cells from `from` to `to` along the baseline, `top` to `bottom`
// below it, in device coordinates.
RECT Cells(const TextFont& font, POINT origin, int from, int to, int top, int bottom) {
    // Turning can swap which corner is top left, so the two are put in order. One quarter turn
    // takes (0, -8) and (10, 2) to (-8, 0) and (2, -10), which gives the box -8, -10, 2, 0.
    POINT a = font.Turn(from, top), b = font.Turn(to, bottom);
    return Ordered({origin.x + a.x, origin.y + a.y}, {origin.x + b.x, origin.y + b.y});
}

TextPainter::TextPainter(const DcText& text, const RECT* bounds)
    : text_(text),
      dc_(text.Dc()),
      bounds_(bounds),
      target_(dc_.Target()),
      ink_(dc_.TargetPixel(dc_.State().textColor)),
      mono_(target_ != nullptr && target_->IsMonochrome()) {
    // A rectangle inside the bounds needs no region of its own.
    const RegionData& clip = dc_.Clip();
    if (bounds == nullptr || !clip.IsRect()) {
        // Only a clip of several rectangles with bounds on top needs a new region; it is kept in
        // bounded_ because clip_ points into it.
        if (bounds != nullptr) bounded_ = clip.Intersect(RegionData(*bounds));
        clip_ = bounded_ ? &*bounded_ : &clip;
        clipBounds_ = clip_->Bounds();
        clipIsRect_ = clip_->IsRect();
        return;
    }
    // clip_ is not set on this path: PaintInClip takes a null clip_ as the sign to use clipBounds_
    // alone.
    clipBounds_ = detail::Intersection(clip.Bounds(), *bounds);
    // An inverted box becomes plain zeros, so later intersections with it come out empty.
    if (detail::IsEmpty(clipBounds_)) clipBounds_ = RECT{};
    clipIsRect_ = true;
}

TextPainter::~TextPainter() { dc_.AddDamage(touched_); }

void TextPainter::Background(POINT origin, int width) {
    if (dc_.State().bkMode != OPAQUE) return;
    const TEXTMETRIC& tm = text_.Font().metrics;
    // The ascent is negated because rows are counted downwards from the baseline.
    Band(origin, 0, width, -tm.tmAscent, tm.tmDescent, dc_.State().bkColor);
}

void TextPainter::Glyphs(const ShapedText& text, std::size_t first, std::size_t last,
                         const std::vector<int>& starts, POINT origin) {
    if (target_ == nullptr) return;
    const TextFont& font = text_.Font();
    // Glyphs are in character order, so the first one of the range is found by bisection. A
    // character may have several glyphs or none.
    auto begin = std::lower_bound(text.glyphs.begin(), text.glyphs.end(), first,
                                  [](const ShapedText::Glyph& g, std::size_t i) { return g.charIndex < i; });
    for (auto it = begin; it != text.glyphs.end() && it->charIndex < last; ++it) {
        const GlyphMask* mask = GlyphCache::Instance().Find(it->face, it->index, font.quarterTurns);
        // A glyph without a mask is skipped without moving the others, as their places come from
        // `starts`.
        if (!mask) continue;
        // `starts` begins at character `first`, hence the subtraction; it needs an entry for every
        // character in the range. Only the offset is turned here: the mask is looked up by quarter
        // turns and its left and top are added as they are.
        POINT at = font.Turn(starts[it->charIndex - first] + it->dx, it->dy);
        Blend(*mask, origin.x + at.x + mask->left, origin.y + at.y + mask->top);
    }
}

void TextPainter::Decorations(POINT origin, int width) {
    const TextFont& font = text_.Font();
    int thickness = font.lineThickness;
    if (font.underline) Underline(origin, 0, width);
    // The offset counts upwards, so it is negated: an offset of 5 and a thickness of 2 cover rows
    // -5 and -4.
    if (font.strikeOut)
        Band(origin, 0, width, -font.strikeOffset, thickness - font.strikeOffset, dc_.State().textColor);
}

void TextPainter::Underline(POINT origin, int from, int to) {
    const TextFont& font = text_.Font();
    Band(origin, from, to, font.underlineOffset, font.underlineOffset + font.lineThickness,
         dc_.State().textColor);
}

void TextPainter::Record(std::string_view shown, POINT origin, int width, POINT reference) {
    if (!dc_.IsRecording()) return;
    const TEXTMETRIC& tm = text_.Font().metrics;
    DrawRecord record = dc_.MakeRecord(DrawOp::Text);
    record.text = std::string(shown);
    record.rect = detail::Cells(text_.Font(), origin, 0, width, -tm.tmAscent, tm.tmDescent);
    record.points = {reference};
    record.color = dc_.State().textColor;
    record.color2 = dc_.State().bkColor;
    // A text record carries the background mode in its rop field.
    record.rop = static_cast<DWORD>(dc_.State().bkMode);
    record.font = text_.Logical();
    dc_.Record(std::move(record));
}

void TextPainter::Band(POINT origin, int from, int to, int top, int bottom, COLORREF color) {
    RECT cells = detail::Cells(text_.Font(), origin, from, to, top, bottom);
    // The bounds are applied here because the region that combines them with the clip is used only
    // for glyphs.
    if (bounds_ != nullptr) cells = detail::Intersection(cells, *bounds_);
    if (detail::IsEmpty(cells)) return;
    dc_.Paint(PaintSource::Solid(dc_.TargetPixel(color)), Rop3::FromCode(PATCOPY),
              [&](SpanPainter& painter) { painter.FillRect(cells); });
}

// Each channel is from + (d * alpha +- 127) / 255 with d = to - from,
// worked out as the sign of d times (|d| * alpha + 127) / 255, whose
// quotient by 255 is (v + 1 + (v >> 8)) >> 8 for every v it can be: no
// division, and the three channels in one register.
Pixel MixedPixel(Pixel pixel, Pixel ink, std::uint8_t alpha) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Widens each 8-bit channel to a 16-bit lane, leaving room for signed differences.
    const __m128i from = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(pixel)), zero);
    const __m128i to = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(ink)), zero);
    const __m128i d = _mm_sub_epi16(to, from);
    // All ones where d is negative, else zero. XOR with it and then subtracting it negates just
    // those lanes, here to get |d| and below to give the quotient its sign back.
    const __m128i sign = _mm_srai_epi16(d, 15);
    const __m128i size = _mm_sub_epi16(_mm_xor_si128(d, sign), sign);
    // At most 255 * 255 + 127 = 65152, which fits 16 bits only as an unsigned number, so the
    // shifts that follow are logical ones.
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(size, _mm_set1_epi16(alpha)), _mm_set1_epi16(127));
    const __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_srli_epi16(v, 8)), 8);
    const __m128i mixed = _mm_add_epi16(from, _mm_sub_epi16(_mm_xor_si128(q, sign), sign));
    // Packs the lanes back to bytes and drops the fourth, which is no colour channel.
    return static_cast<Pixel>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, mixed))) & 0xFFFFFFu;
#else
    Pixel mixed = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int from = static_cast<int>((pixel >> shift) & 0xFF);
        const int d = static_cast<int>((ink >> shift) & 0xFF) - from;
        const int sign = d < 0 ? -1 : 0;
        // From 100 to 50 at alpha 128, d is -50 and v is 50 * 128 + 127 = 6527. Then q is (6527 +
        // 1 + 25) >> 8 = 25, and the channel becomes 75.
        const unsigned v = static_cast<unsigned>((d ^ sign) - sign) * alpha + 127;
        const int q = static_cast<int>((v + 1 + (v >> 8)) >> 8);
        mixed |= static_cast<Pixel>(from + ((q ^ sign) - sign)) << shift;
    }
    return mixed;
#endif
}

// Calls paint(run, from, to) for the part [from, to) of each run of a
// mask at (left, top) that lies inside the clip, in device columns.
template <class Paint>
void ForEachRunInClip(const RegionData& clip, const GlyphMask& mask, int left, int top, Paint paint) {
    // Runs and bands both go top down, so one pass over each is enough: the iterator is never set
    // back. The runs of a mask must be in row order for this.
    auto run = mask.runs.begin();
    for (const auto& band : clip.Bands()) {
        // The runs of the rows of the band.
        while (run != mask.runs.end() && run->y + top < band.top) ++run;
        for (; run != mask.runs.end() && run->y + top < band.bottom; ++run) {
            // A run may cross several spans of the band, and paint is called once for each part.
            for (const auto& span : band.spans) {
                const int from = std::max(span.left, left + run->left);
                const int to = std::min(span.right, left + run->right);
                if (from < to) paint(*run, from, to);
            }
        }
        if (run == mask.runs.end()) return;
    }
}

// The same inside a rectangle.
template <class Paint>
void ForEachRunInRect(const RECT& clip, const GlyphMask& mask, int left, int top, Paint paint) {
    for (const auto& run : mask.runs) {
        // Rows outside are skipped one by one, so this loop does not depend on the order of the
        // runs.
        if (run.y + top < clip.top || run.y + top >= clip.bottom) continue;
        const int from = std::max<int>(clip.left, left + run.left);
        const int to = std::min<int>(clip.right, left + run.right);
        if (from < to) paint(run, from, to);
    }
}

void TextPainter::Blend(const GlyphMask& mask, int left, int top) {
    const RECT box{left, top, left + mask.width, top + mask.height};
    // The margin of a mask around its ink may lie outside the clip when
    // the ink does not.
    const bool inside = clipIsRect_ && left + mask.inkLeft >= clipBounds_.left &&
                        top + mask.inkTop >= clipBounds_.top && left + mask.inkRight <= clipBounds_.right &&
                        top + mask.inkBottom <= clipBounds_.bottom;
    // With all the ink inside a rectangular clip, no run needs cutting.
    if (inside) {
        PaintInside(mask, left, top);
    } else {
        PaintInClip(mask, left, top);
    }
    // Reports the whole mask box cut to the clip's bounds, which may be more than the ink covers.
    detail::Unite(touched_, detail::Intersection(box, clipBounds_));
}

void TextPainter::PaintInside(const GlyphMask& mask, int left, int top) {
    const POINT origin = dc_.Origin();
    Pixel* const first = target_->Row(top + origin.y) + origin.x + left;
    // Rows of the target lie this many pixels apart, so a run's row is found by multiplying.
    const std::ptrdiff_t stride = target_->Width();
    // Runs are a pixel or two: a plain loop beats a call.
    if (mask.solid) {
        // A solid mask is written as plain ink, without reading its alpha.
        for (const auto& run : mask.runs) {
            Pixel* const row = first + run.y * stride;
            for (int x = run.left; x < run.right; ++x) row[x] = ink_;
        }
        return;
    }
    for (const auto& run : mask.runs) {
        Pixel* const row = first + run.y * stride;
        const std::uint8_t* const alpha = mask.alpha.data() + static_cast<std::size_t>(run.y) * mask.width;
        for (int x = run.left; x < run.right; ++x) MixPixel(row[x], alpha[x]);
    }
}

void TextPainter::PaintInClip(const GlyphMask& mask, int left, int top) {
    const POINT origin = dc_.Origin();
    // Points at device column 0 of the run's row, so that the clipped device columns can index it
    // directly.
    const auto row = [&](const GlyphMask::Run& run) { return target_->Row(run.y + top + origin.y) + origin.x; };
    const auto forEachRun = [&](auto paint) {
        if (clip_ == nullptr) {
            ForEachRunInRect(clipBounds_, mask, left, top, paint);
        } else {
            ForEachRunInClip(*clip_, mask, left, top, paint);
        }
    };
    if (mask.solid) {
        forEachRun([&](const GlyphMask::Run& run, int from, int to) {
            Pixel* const pixels = row(run);
            std::fill(pixels + from, pixels + to, ink_);
        });
        return;
    }
    forEachRun([&](const GlyphMask::Run& run, int from, int to) {
        Pixel* const pixels = row(run);
        // Shifted by `left` so that device columns index it as well: with left at 40, column 43
        // reads the mask's column 3.
        const std::uint8_t* const alpha = mask.alpha.data() + static_cast<std::size_t>(run.y) * mask.width - left;
        for (int x = from; x < to; ++x) MixPixel(pixels[x], alpha[x]);
    });
}

void TextPainter::MixPixel(Pixel& pixel, std::uint8_t alpha) const {
    if (alpha == 0) return;
    if (mono_) {
        // A monochrome target has no shades between, so coverage of half or more becomes full ink
        // and less leaves the pixel alone.
        if (alpha >= 128) pixel = ink_;
        return;
    }
    // Mixing at 255 would give the ink's own channels, so the arithmetic is skipped.
    if (alpha == 255) {
        pixel = ink_;
        return;
    }
    pixel = detail::MixedPixel(pixel, ink_, alpha);
}

}  // namespace plat::detail
