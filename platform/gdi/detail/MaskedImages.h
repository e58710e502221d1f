#pragma once
// Drawing images through their shapes: icons, image-list images and the
// DrawState looks. A shape is a region of the image's pixels with (0, 0)
// at the top-left of the part drawn.

#include <functional>

#include "platform/gdi/detail/DeviceContext.h"

namespace plat::detail {

// The pixels of a width x height area for which `inside(x, y)` holds.
RegionData ShapeOf(int width, int height, const std::function<bool(int x, int y)>& inside);
// The pixels of `image` inside `source` that `accept` takes.
RegionData ImageShape(const Surface& image, const RECT& source, const std::function<bool(Pixel)>& accept);
// Copies the pixels of `image` in `source` that lie in `shape` to the
// device rectangle `dst`, stretching when the sizes differ.
void DrawMasked(DeviceContext& dc, const RECT& dst, const Surface& image, const RECT& source,
                const RegionData& shape);
// Paints the shape with its (0, 0) at the device point `at`.
void FillShape(DeviceContext& dc, POINT at, RegionData shape, const PaintSource& paint);

}  // namespace plat::detail
