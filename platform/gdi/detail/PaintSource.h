#pragma once
// What a fill paints with: one pixel value, or a pattern tiled from the
// brush origin in device coordinates. A hatch in transparent mode leaves
// its background pixels alone.

#include <vector>

#include "platform/base/WinStructs.h"
#include "platform/gdi/PixelFormat.h"

namespace plat::detail {

class PaintSource {
public:
    static PaintSource Solid(Pixel pixel);
    // `pixels` holds width x height values row by row; `opaque`, when not
    // empty, one flag per pixel telling whether it is painted.
    static PaintSource Pattern(int width, int height, std::vector<Pixel> pixels, std::vector<bool> opaque,
                               POINT origin);

    bool IsSolid() const { return width_ == 0; }
    Pixel SolidPixel() const { return solid_; }
    // The pattern pixel at device (x, y); false when left alone.
    bool At(int x, int y, Pixel& out) const;

private:
    Pixel solid_ = 0;
    int width_ = 0;
    int height_ = 0;
    POINT origin_{};
    std::vector<Pixel> pixels_;
    std::vector<bool> opaque_;
};

}  // namespace plat::detail
