/*
 * Combines a paint source with surface pixels inside a clip region. Rectangles, regions and single
 * rows are all cut down to spans inside the clip, and FillSpan writes them, either with masks
 * fixed once for a solid colour or pixel by pixel for a pattern. Alongside, the written area is
 * gathered into one bounding box for Touched. The clip and the source are held by reference and
 * must outlive the painter.
 */
#include "platform/gdi/detail/SpanPainter.h"

#include <algorithm>

namespace plat::detail {

SpanPainter::SpanPainter(Surface& surface, POINT origin, const RegionData& clip, const PaintSource& source,
                         Rop3 rop)
    : surface_(surface),
      origin_(origin),
      clip_(clip),
      source_(source),
      rop_(rop),
      solid_(source.IsSolid()),
      simpleClip_(clip.IsRect()),
      clipBounds_(clip.Bounds()) {
    // With pattern and source fixed, the raster operation shrinks to one AND and one XOR per
    // pixel.
    if (solid_) masks_ = rop.Fix(source.SolidPixel(), 0);
}

void SpanPainter::FillRect(const RECT& rect) {
    for (const auto& band : clip_.Bands()) {
        int top = std::max(band.top, rect.top), bottom = std::min(band.bottom, rect.bottom);
        // Bands run top down, so none after this one can meet the rectangle.
        if (band.top >= rect.bottom) break;
        if (top >= bottom) continue;
        for (const auto& span : band.spans) {
            int left = std::max(span.left, rect.left), right = std::min(span.right, rect.right);
            if (left >= right) continue;
            for (int y = top; y < bottom; ++y) FillSpan(y, left, right);
            Touch({left, top, right, bottom});
        }
    }
}

void SpanPainter::FillRegion(const RegionData& region) {
    if (simpleClip_) {
        // A rectangle clips each span as it comes: no region arithmetic.
        for (const auto& band : region.Bands()) {
            int top = std::max(band.top, clipBounds_.top), bottom = std::min(band.bottom, clipBounds_.bottom);
            if (top >= bottom) continue;
            for (const auto& span : band.spans) {
                int left = std::max(span.left, clipBounds_.left), right = std::min(span.right, clipBounds_.right);
                if (left >= right) continue;
                for (int y = top; y < bottom; ++y) FillSpan(y, left, right);
                Touch({left, top, right, bottom});
            }
        }
        return;
    }
    RegionData visible = region.Intersect(clip_);
    for (const auto& band : visible.Bands()) {
        for (const auto& span : band.spans) {
            for (int y = band.top; y < band.bottom; ++y) FillSpan(y, span.left, span.right);
            Touch({span.left, band.top, span.right, band.bottom});
        }
    }
}

void SpanPainter::FillRow(int y, const std::vector<RegionData::Span>& spans) {
    if (simpleClip_) {
        if (y < clipBounds_.top || y >= clipBounds_.bottom) return;
        // Starts inverted, so first < last holds only once a span has been written.
        int first = clipBounds_.right, last = clipBounds_.left;
        for (const auto& span : spans) {
            int left = std::max(span.left, clipBounds_.left), right = std::min(span.right, clipBounds_.right);
            if (left >= right) continue;
            FillSpan(y, left, right);
            first = std::min(first, left);
            last = right;
        }
        if (first < last) Grow({first, y, last, y + 1});
        return;
    }
    // Rows come top down, so the band index only moves forward; a row above an earlier one would
    // miss the bands already passed.
    const auto& bands = clip_.Bands();
    while (rowBand_ < bands.size() && bands[rowBand_].bottom <= y) ++rowBand_;
    if (rowBand_ == bands.size() || bands[rowBand_].top > y) return;
    const auto& clip = bands[rowBand_].spans;
    auto c = clip.begin();
    int first = 0, last = 0;
    for (const auto& span : spans) {
        while (c != clip.end() && c->right <= span.left) ++c;
        // Walks on with a copy of c, because one clip span may also meet the next shape span:
        // shape spans [0, 3) and [5, 8) under a clip span [2, 6) give [2, 3) and [5, 6).
        for (auto k = c; k != clip.end() && k->left < span.right; ++k) {
            int left = std::max(span.left, k->left), right = std::min(span.right, k->right);
            FillSpan(y, left, right);
            // first >= last means nothing has been written in this row yet.
            if (first >= last) first = left;
            last = right;
        }
    }
    if (first < last) Grow({first, y, last, y + 1});
}

void SpanPainter::Touch(const RECT& area) {
    RECT r{std::max(area.left, clipBounds_.left), std::max(area.top, clipBounds_.top),
           std::min(area.right, clipBounds_.right), std::min(area.bottom, clipBounds_.bottom)};
    if (r.left < r.right && r.top < r.bottom) Grow(r);
}

void SpanPainter::FillSpan(int y, int left, int right) {
    Pixel* row = surface_.Row(y + origin_.y) + origin_.x;
    if (solid_) {
        // The result does not depend on the destination, so the row is filled without reading it.
        // PATCOPY is such a case: its table 0xF0 gives an AND mask of 0 and the pattern as XOR
        // mask.
        if (masks_.andMask == 0) {
            std::fill(row + left, row + right, masks_.xorMask & kPixelMask);
            return;
        }
        for (int x = left; x < right; ++x) row[x] = masks_.Apply(row[x]);
        return;
    }
    for (int x = left; x < right; ++x) PlotPattern(row + x, x, y);
}

void SpanPainter::PlotPattern(Pixel* p, int x, int y) {
    Pixel pattern;
    // Where the source yields no pixel, the destination stays as it is.
    if (source_.At(x, y, pattern)) *p = rop_.Apply(pattern, 0, *p);
}

}  // namespace plat::detail
