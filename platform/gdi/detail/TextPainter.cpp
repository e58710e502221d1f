#include "platform/gdi/detail/TextPainter.h"

#include <algorithm>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/detail/DeviceRect.h"
#include "platform/gdi/detail/GlyphCache.h"

namespace plat::detail {

RECT Ordered(POINT a, POINT b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

RECT Intersection(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The cells from `from` to `to` along the baseline, `top` to `bottom`
// below it, in device coordinates.
RECT Cells(const TextFont& font, POINT origin, int from, int to, int top, int bottom) {
    POINT a = font.Turn(from, top), b = font.Turn(to, bottom);
    return Ordered({origin.x + a.x, origin.y + a.y}, {origin.x + b.x, origin.y + b.y});
}

// The clip inside the bounds; a rectangle needs no region arithmetic.
RegionData ClipWithin(const RegionData& clip, const RECT& bounds) {
    if (clip.IsRect()) return RegionData(Intersection(clip.Bounds(), bounds));
    return clip.Intersect(RegionData(bounds));
}

TextPainter::TextPainter(const DcText& text, const RECT* bounds)
    : text_(text),
      dc_(text.Dc()),
      bounds_(bounds),
      clip_(bounds != nullptr ? detail::ClipWithin(dc_.Clip(), *bounds) : dc_.Clip()),
      clipBounds_(clip_.Bounds()),
      clipIsRect_(clip_.IsRect()),
      target_(dc_.Target()),
      ink_(dc_.TargetPixel(dc_.State().textColor)),
      mono_(target_ != nullptr && target_->IsMonochrome()) {}

TextPainter::~TextPainter() { dc_.AddDamage(touched_); }

void TextPainter::Background(POINT origin, int width) {
    if (dc_.State().bkMode != OPAQUE) return;
    const TEXTMETRIC& tm = text_.Font().metrics;
    Band(origin, 0, width, -tm.tmAscent, tm.tmDescent, dc_.State().bkColor);
}

void TextPainter::Glyphs(const ShapedText& text, std::size_t first, std::size_t last,
                         const std::vector<int>& starts, POINT origin) {
    if (target_ == nullptr) return;
    const TextFont& font = text_.Font();
    auto begin = std::lower_bound(text.glyphs.begin(), text.glyphs.end(), first,
                                  [](const ShapedText::Glyph& g, std::size_t i) { return g.charIndex < i; });
    for (auto it = begin; it != text.glyphs.end() && it->charIndex < last; ++it) {
        const GlyphMask* mask = GlyphCache::Instance().Find(it->face, it->index, font.quarterTurns);
        if (!mask) continue;
        POINT at = font.Turn(starts[it->charIndex - first] + it->dx, it->dy);
        Blend(*mask, origin.x + at.x + mask->left, origin.y + at.y + mask->top);
    }
}

void TextPainter::Decorations(POINT origin, int width) {
    const TextFont& font = text_.Font();
    int thickness = font.lineThickness;
    if (font.underline) Underline(origin, 0, width);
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
    record.rop = static_cast<DWORD>(dc_.State().bkMode);
    record.font = text_.Logical();
    dc_.Record(std::move(record));
}

void TextPainter::Band(POINT origin, int from, int to, int top, int bottom, COLORREF color) {
    RECT cells = detail::Cells(text_.Font(), origin, from, to, top, bottom);
    if (bounds_ != nullptr) cells = detail::Intersection(cells, *bounds_);
    if (detail::IsEmpty(cells)) return;
    dc_.Paint(PaintSource::Solid(dc_.TargetPixel(color)), Rop3::FromCode(PATCOPY),
              [&](SpanPainter& painter) { painter.FillRect(cells); });
}

void TextPainter::Blend(const GlyphMask& mask, int left, int top) {
    const RECT box{left, top, left + mask.width, top + mask.height};
    // The margin of a mask around its ink may lie outside the clip when
    // the ink does not.
    const bool inside = clipIsRect_ && left + mask.inkLeft >= clipBounds_.left &&
                        top + mask.inkTop >= clipBounds_.top && left + mask.inkRight <= clipBounds_.right &&
                        top + mask.inkBottom <= clipBounds_.bottom;
    if (mask.solid && inside) {
        FillInside(mask, left, top);
    } else if (mask.solid) {
        Fill(mask, left, top);
    } else {
        Mix(mask, left, top);
    }
    detail::Unite(touched_, detail::Intersection(box, clipBounds_));
}

void TextPainter::FillInside(const GlyphMask& mask, int left, int top) {
    const POINT origin = dc_.Origin();
    Pixel* const first = target_->Row(top + origin.y) + origin.x + left;
    const std::ptrdiff_t stride = target_->Width();
    // Runs are a pixel or two: a plain loop beats a call.
    for (const auto& run : mask.runs) {
        Pixel* const row = first + run.y * stride;
        for (int x = run.left; x < run.right; ++x) row[x] = ink_;
    }
}

void TextPainter::Fill(const GlyphMask& mask, int left, int top) {
    const POINT origin = dc_.Origin();
    auto run = mask.runs.begin();
    for (const auto& band : clip_.Bands()) {
        // The runs of the rows of the band.
        while (run != mask.runs.end() && run->y + top < band.top) ++run;
        for (; run != mask.runs.end() && run->y + top < band.bottom; ++run) {
            Pixel* row = target_->Row(run->y + top + origin.y) + origin.x;
            for (const auto& span : band.spans) {
                const int from = std::max(span.left, left + run->left);
                const int to = std::min(span.right, left + run->right);
                if (from < to) std::fill(row + from, row + to, ink_);
            }
        }
        if (run == mask.runs.end()) return;
    }
}

void TextPainter::Mix(const GlyphMask& mask, int left, int top) {
    const RECT box{left, top, left + mask.width, top + mask.height};
    POINT origin = dc_.Origin();
    for (const auto& band : clip_.Bands()) {
        if (band.bottom <= box.top) continue;
        if (band.top >= box.bottom) break;
        for (int y = std::max(band.top, box.top); y < std::min(band.bottom, box.bottom); ++y) {
            Pixel* row = target_->Row(y + origin.y) + origin.x;
            const std::uint8_t* alpha = mask.alpha.data() + static_cast<std::size_t>(y - top) * mask.width;
            for (const auto& span : band.spans) {
                for (int x = std::max(span.left, box.left); x < std::min(span.right, box.right); ++x)
                    MixPixel(row[x], alpha[x - left]);
            }
        }
    }
}

void TextPainter::MixPixel(Pixel& pixel, std::uint8_t alpha) const {
    if (alpha == 0) return;
    if (mono_) {
        if (alpha >= 128) pixel = ink_;
        return;
    }
    if (alpha == 255) {
        pixel = ink_;
        return;
    }
    Pixel mixed = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int from = static_cast<int>((pixel >> shift) & 0xFF), to = static_cast<int>((ink_ >> shift) & 0xFF);
        mixed |= static_cast<Pixel>(from + ((to - from) * alpha + (to > from ? 127 : -127)) / 255) << shift;
    }
    pixel = mixed;
}

}  // namespace plat::detail
