#pragma once
// Presented pixels on their way to the display: a copy of one damaged
// rectangle of a top-level window's surface, and the surface's size then.

#include <vector>

#include "platform/base/WinStructs.h"
#include "platform/gdi/PixelFormat.h"

namespace plat {
class Surface;
}  // namespace plat

namespace plat::detail {

struct PixelPatch {
    SIZE surfaceSize{};
    RECT rect{};
    // The rectangle's rows, left to right.
    std::vector<Pixel> pixels;

    static PixelPatch Copy(const Surface& surface, const RECT& rect);
};

}  // namespace plat::detail
