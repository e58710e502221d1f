#include "platform/gdi/Surface.h"

#include <algorithm>

namespace plat {

std::shared_ptr<Surface> Surface::Create(int width, int height, bool monochrome) {
    if (width <= 0 || height <= 0) return nullptr;
    if (static_cast<long long>(width) * height > kMaxPixels) return nullptr;
    return std::make_shared<Surface>(width, height, monochrome);
}

Surface::Surface(int width, int height, bool monochrome)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      monochrome_(monochrome),
      pixels_(static_cast<std::size_t>(width_) * height_, 0) {}

void Surface::Fill(Pixel value) {
    std::fill(pixels_.begin(), pixels_.end(), monochrome_ ? ToMonoPixel(value) : value);
}

}  // namespace plat
