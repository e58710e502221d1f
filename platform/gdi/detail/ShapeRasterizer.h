#pragma once
// Turns outlines into pixel sets through Cairo without anti-aliasing: a
// pixel belongs to a shape when its centre lies inside. Only the part of
// a shape inside the window given at construction is computed.

#include "platform/gdi/RegionData.h"
#include "platform/gdi/detail/ShapePath.h"

namespace plat::detail {

class ShapeRasterizer {
public:
    explicit ShapeRasterizer(const RECT& window) : window_(window) {}

    // `fillMode` is ALTERNATE or WINDING.
    RegionData Fill(const ShapePath& path, int fillMode) const;
    // Round ends and joins, as a wide pen draws.
    RegionData Stroke(const ShapePath& path, double width) const;

private:
    RegionData Render(const ShapePath& path, double width, int fillMode) const;

    RECT window_;
};

}  // namespace plat::detail
