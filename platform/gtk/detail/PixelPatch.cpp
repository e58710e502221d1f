/*
 * Clips a damaged rectangle to the surface and copies its rows into one packed buffer.
 */
#include "platform/gtk/detail/PixelPatch.h"

#include <algorithm>

#include "platform/base/CRect.h"
#include "platform/gdi/Surface.h"

namespace plat::detail {

PixelPatch PixelPatch::Copy(const Surface& surface, const RECT& rect) {
    PixelPatch patch;
    patch.surfaceSize = {surface.Width(), surface.Height()};
    CRect clipped;
    const CRect bounds(surface.Bounds());
    clipped.IntersectRect(&rect, &bounds);
    patch.rect = clipped;
    patch.pixels.reserve(static_cast<std::size_t>(clipped.Width()) * clipped.Height());
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        // Rows follow each other without gaps, so pixel (x, y) lies at (y - rect.top) * width + (x
        // - rect.left), with the clipped width.
        const Pixel* row = surface.Row(y) + clipped.left;
        patch.pixels.insert(patch.pixels.end(), row, row + clipped.Width());
    }
    return patch;
}

}  // namespace plat::detail
