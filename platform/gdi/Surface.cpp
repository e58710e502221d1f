/*
 * Allocates, fills and copies the pixel block behind a Surface. Create is the checked way in and
 * answers null for bad sizes, while the constructor clamps negative sides to zero and throws when
 * memory runs out.
 */
#include "platform/gdi/Surface.h"

#include <algorithm>
#include <new>

namespace plat {

std::shared_ptr<Surface> Surface::Create(int width, int height, bool monochrome) {
    if (width <= 0 || height <= 0) return nullptr;
    // Multiplied in 64 bits so that 100000 by 100000 is refused instead of overflowing an int;
    // 8192 by 8192 is exactly the limit and passes.
    if (static_cast<long long>(width) * height > kMaxPixels) return nullptr;
    return std::make_shared<Surface>(width, height, monochrome);
}

Surface::Surface(int width, int height, bool monochrome)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      monochrome_(monochrome),
      pixels_(static_cast<Pixel*>(std::calloc(std::max<std::size_t>(1, static_cast<std::size_t>(width_) * height_),
                                              sizeof(Pixel)))) {
    // At least one pixel is requested even for an empty surface, so null here means failure.
    if (!pixels_) throw std::bad_alloc();
}

Surface::Surface(const Surface& other) : Surface(other.width_, other.height_, other.monochrome_) {
    std::copy_n(other.Data(), static_cast<std::size_t>(width_) * height_, Data());
}

void Surface::Fill(Pixel value) {
    std::fill_n(pixels_.get(), static_cast<std::size_t>(width_) * height_, monochrome_ ? ToMonoPixel(value) : value);
}

void Surface::CopyOverlap(const Surface& from) {
    const int width = std::min(from.width_, width_);
    const int height = std::min(from.height_, height_);
    for (int y = 0; y < height; ++y) std::copy_n(from.Row(y), width, Row(y));
}

}  // namespace plat
