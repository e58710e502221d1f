#pragma once
// Pixels of our surfaces are 0x00RRGGBB in a 32-bit word (Cairo's RGB24
// layout); COLORREF is 0x00BBGGRR with a flag byte on top.

#include <cstdint>

#include "platform/base/WinTypes.h"

namespace plat {

using Pixel = std::uint32_t;

inline constexpr Pixel kPixelMask = 0x00FFFFFF;
inline constexpr Pixel kWhitePixel = 0x00FFFFFF;

// The flag byte (palette index or palette-relative) is dropped.
constexpr Pixel ColorToPixel(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

constexpr COLORREF PixelToColor(Pixel p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

// The nearer of black and white, as a colour lands on a monochrome bitmap.
constexpr Pixel ToMonoPixel(Pixel p) {
    int sum =
        static_cast<int>((p >> 16) & 0xFF) + static_cast<int>((p >> 8) & 0xFF) + static_cast<int>(p & 0xFF);
    return sum > 382 ? kWhitePixel : 0;
}

}  // namespace plat
