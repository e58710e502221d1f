/*
 * Builds pixel regions from a yes/no test and paints through them. ShapeOf scans an area row by
 * row and hands the runs to RegionData; ImageShape calls it with a test on image pixels, and
 * Resampled with a lookup in an existing shape. DrawMasked turns such a shape into the clip of a
 * stretched copy, while FillShape fills it with a paint source.
 */
#include "platform/gdi/detail/MaskedImages.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/detail/Blitter.h"

namespace plat::detail {

// Adds pixel x to a row of spans built from left to right.
void AddPixel(std::vector<RegionData::Span>& row, int x) {
    // Spans are half-open, so pixels 3, 4 and 7 give {3, 5} and {7, 8}.
    if (!row.empty() && row.back().right == x) {
        ++row.back().right;
    } else {
        row.push_back({x, x + 1});
    }
}

// The shape resampled from `from` to `to` pixels by nearest pixel.
RegionData Resampled(const RegionData& shape, SIZE from, SIZE to) {
    return ShapeOf(to.cx, to.cy, [&](int x, int y) {
        // Each target pixel looks up its source pixel, so enlarging leaves no holes: from 4 to 8
        // wide, x = 5 reads 5 * 4 / 8 = 2. The product is 64-bit to keep large sizes from
        // overflowing.
        return shape.Contains(static_cast<int>(static_cast<long long>(x) * from.cx / to.cx),
                              static_cast<int>(static_cast<long long>(y) * from.cy / to.cy));
    });
}

RegionData ShapeOf(int width, int height, const std::function<bool(int x, int y)>& inside) {
    std::vector<std::vector<RegionData::Span>> rows(static_cast<std::size_t>(std::max(height, 0)));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (inside(x, y)) detail::AddPixel(rows[static_cast<std::size_t>(y)], x);
        }
    }
    return RegionData::FromRows(0, rows);
}

RegionData ImageShape(const Surface& image, const RECT& source, const std::function<bool(Pixel)>& accept) {
    return ShapeOf(source.right - source.left, source.bottom - source.top, [&](int x, int y) {
        // The region stays relative to the source corner. Where the source reaches past the image
        // no pixel is taken, and the bounds tests must come before the row access.
        x += source.left;
        y += source.top;
        return x >= 0 && y >= 0 && x < image.Width() && y < image.Height() && accept(image.Row(y)[x]);
    });
}

void DrawMasked(DeviceContext& dc, const RECT& dst, const Surface& image, const RECT& source,
                const RegionData& shape) {
    Surface* target = dc.Target();
    if (target == nullptr) return;
    SIZE from{source.right - source.left, source.bottom - source.top},
        to{dst.right - dst.left, dst.bottom - dst.top};
    if (to.cx <= 0 || to.cy <= 0) return;
    RegionData placed =
        from.cx == to.cx && from.cy == to.cy ? shape : detail::Resampled(shape, from, to);
    placed.Offset(dst.left, dst.top);
    // The copy below is rectangular; only this clip cuts it down to the shape.
    RegionData clip = dc.Clip().Intersect(placed);
    const auto& state = dc.State();
    Blitter blitter({*target, dc.Origin(), clip, ColorToPixel(state.textColor), ColorToPixel(state.bkColor)},
                    Rop3::FromCode(SRCCOPY), nullptr);
    blitter.Stretch(dst, {&image, source, kWhitePixel}, COLORONCOLOR);
    dc.AddDamage(blitter.Touched());
}

void FillShape(DeviceContext& dc, POINT at, RegionData shape, const PaintSource& paint) {
    shape.Offset(at.x, at.y);
    dc.Paint(paint, Rop3::FromCode(PATCOPY), [&](SpanPainter& painter) { painter.FillRegion(shape); });
}

}  // namespace plat::detail
