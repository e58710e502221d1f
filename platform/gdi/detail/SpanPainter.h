#pragma once
// Writes pixels of one drawing operation: a paint source combined with the
// destination through a raster operation, inside a clip region given in
// device coordinates. Device (0, 0) lies at `origin` on the surface; the
// clip must already lie inside the surface.

#include <algorithm>

#include "platform/gdi/RegionData.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/detail/PaintSource.h"
#include "platform/gdi/detail/Rop3.h"

namespace plat::detail {

class SpanPainter {
public:
    SpanPainter(Surface& surface, POINT origin, const RegionData& clip, const PaintSource& source, Rop3 rop);

    void FillRect(const RECT& rect);
    void FillRegion(const RegionData& region);
    // Row y of a shape, its spans sorted and disjoint; rows come top down.
    void FillRow(int y, const std::vector<RegionData::Span>& spans);
    // A pixel inside the clip's bounds; the clip region itself is tested
    // here. Callers report the area they plot in with Touch.
    void Plot(int x, int y) {
        if (!simpleClip_ && !clip_.Contains(x, y)) return;
        Pixel* p = surface_.Row(y + origin_.y) + x + origin_.x;
        if (solid_) {
            *p = masks_.Apply(*p);
        } else {
            PlotPattern(p, x, y);
        }
    }
    // Adds an area (within the clip's bounds) to what Touched reports.
    void Touch(const RECT& area);
    const RECT& ClipBounds() const { return clipBounds_; }
    // The bounding box of the pixels written, in device coordinates.
    const RECT& Touched() const { return touched_; }

private:
    // Adds an area already inside the clip's bounds.
    void Grow(const RECT& r) {
        if (touched_.left >= touched_.right) {
            touched_ = r;
            return;
        }
        touched_ = {std::min(touched_.left, r.left), std::min(touched_.top, r.top), std::max(touched_.right, r.right),
                    std::max(touched_.bottom, r.bottom)};
    }
    void FillSpan(int y, int left, int right);
    void PlotPattern(Pixel* p, int x, int y);
    Surface& surface_;
    POINT origin_;
    const RegionData& clip_;
    const PaintSource& source_;
    Rop3 rop_;
    bool solid_;
    bool simpleClip_;
    Rop3::Masks masks_{0, 0};
    RECT clipBounds_;
    RECT touched_{};
    // The clip band FillRow reached.
    std::size_t rowBand_ = 0;
};

}  // namespace plat::detail
