/*
 * Answers which pixel value a fill puts at a device position. A width of zero marks the solid
 * case, so Pattern must not store an empty size, and At can then divide by it.
 */
#include "platform/gdi/detail/PaintSource.h"

namespace plat::detail {

PaintSource PaintSource::Solid(Pixel pixel) {
    PaintSource source;
    source.solid_ = pixel & kPixelMask;
    return source;
}

PaintSource PaintSource::Pattern(int width, int height, std::vector<Pixel> pixels, std::vector<bool> opaque,
                                 POINT origin) {
    // A size that does not match the pixels falls back to solid 0, which keeps At's index inside
    // pixels_.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height) {
        return Solid(0);
    }
    PaintSource source;
    source.width_ = width;
    source.height_ = height;
    source.pixels_ = std::move(pixels);
    source.opaque_ = std::move(opaque);
    source.origin_ = origin;
    return source;
}

bool PaintSource::At(int x, int y, Pixel& out) const {
    if (IsSolid()) {
        out = solid_;
        return true;
    }
    // The remainder keeps the sign of the dividend, so positions before the origin are moved up:
    // with width 8, an offset of -3 gives -3 and then 5.
    int px = static_cast<int>((static_cast<long long>(x) - origin_.x) % width_);
    int py = static_cast<int>((static_cast<long long>(y) - origin_.y) % height_);
    if (px < 0) px += width_;
    if (py < 0) py += height_;
    std::size_t index = static_cast<std::size_t>(py) * width_ + px;
    if (!opaque_.empty() && !opaque_[index]) return false;
    out = pixels_[index];
    return true;
}

}  // namespace plat::detail
