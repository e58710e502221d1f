#pragma once
// An RGB24 image that device contexts draw on: the pixels of a bitmap or
// of a top-level window. A monochrome surface holds only black and white.

#include <cstdlib>
#include <memory>

#include "platform/base/WinStructs.h"
#include "platform/gdi/PixelFormat.h"

namespace plat {

class Surface {
public:
    // Larger images are refused rather than allocated.
    static constexpr long long kMaxPixels = 1LL << 26;

    // Null when a side is not positive or the image is too large. The
    // pixels start black.
    static std::shared_ptr<Surface> Create(int width, int height, bool monochrome = false);

    Surface(int width, int height, bool monochrome);
    Surface(const Surface& other);
    Surface& operator=(const Surface&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsMonochrome() const { return monochrome_; }
    RECT Bounds() const { return {0, 0, width_, height_}; }
    // Bytes per row, as Cairo wants it.
    int Stride() const { return width_ * static_cast<int>(sizeof(Pixel)); }

    Pixel* Row(int y) { return pixels_.get() + static_cast<std::size_t>(y) * width_; }
    const Pixel* Row(int y) const { return pixels_.get() + static_cast<std::size_t>(y) * width_; }
    Pixel* Data() { return pixels_.get(); }
    const Pixel* Data() const { return pixels_.get(); }

    void Fill(Pixel value);
    // Copies what fits of `from` to the same places: a surface remade at a
    // new size keeps its old pixels.
    void CopyOverlap(const Surface& from);

private:
    int width_;
    int height_;
    bool monochrome_;
    // Zeroed by the allocator: a large image takes memory only where it is
    // drawn, and its pages are not written when it is made.
    struct FreePixels {
        void operator()(Pixel* pixels) const { std::free(pixels); }
    };
    std::unique_ptr<Pixel[], FreePixels> pixels_;
};

}  // namespace plat
