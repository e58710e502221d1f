// Placeholder pictures for the bitmap and cursor resources the program
// loads by id, drawn here until the program's own art replaces them. Each
// is registered with the platform's image resources at static
// initialisation.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageResources.h"

namespace js_resources {
namespace {

// The shared item images: a strip of 16 x 18 images on the mask colour
// RGB(0,128,128).
constexpr UINT kItemImagesId = 28601;
constexpr int kItemImageWidth = 16;
constexpr int kItemImageHeight = 18;
constexpr int kItemImageCount = 128;
constexpr std::uint32_t kItemImageMask = 0x008080;  // 0x00RRGGBB

// A framed square per image, its colour stepping with the index so that
// neighbouring images differ.
std::uint32_t ItemImagePixel(int image, int x, int y) {
    if (x < 2 || x > 13 || y < 3 || y > 14) return kItemImageMask;
    if (x == 2 || x == 13 || y == 3 || y == 14) return 0x202020;
    const auto step = static_cast<std::uint32_t>(image);
    return ((step * 97U) % 256U) << 16 | ((step * 57U + 64U) % 256U) << 8 | ((step * 31U + 128U) % 256U);
}

HBITMAP MakeItemImages() {
    constexpr int width = kItemImageWidth * kItemImageCount;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * kItemImageHeight);
    for (int y = 0; y < kItemImageHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<std::size_t>(y) * width + x] =
                ItemImagePixel(x / kItemImageWidth, x % kItemImageWidth, y);
        }
    }
    return CreateBitmap(width, kItemImageHeight, 1, 32, pixels.data());
}

// Cursors of 32 x 32 pixels: a white cross with a black rim around the hot
// spot in the middle, and as many dots below it as the cursor's number, so
// each can be told apart.
constexpr int kCursorSize = 32;
constexpr int kCursorCentre = 16;

class CursorPicture {
public:
    // AND half above XOR half; AND 1 leaves the screen alone.
    CursorPicture() { andMask_.fill(0xFF); }
    void Paint(int x, int y, bool white) {
        Clear(andMask_, x, y);
        if (white) Set(xorMask_, x, y);
    }
    HCURSOR Make() const {
        std::array<std::uint8_t, kRowBytes * kCursorSize * 2> bits{};
        std::copy(andMask_.begin(), andMask_.end(), bits.begin());
        std::copy(xorMask_.begin(), xorMask_.end(), bits.begin() + kRowBytes * kCursorSize);
        const HBITMAP mask = CreateBitmap(kCursorSize, kCursorSize * 2, 1, 1, bits.data());
        ICONINFO info;
        info.fIcon = FALSE;
        info.xHotspot = kCursorCentre;
        info.yHotspot = kCursorCentre;
        info.hbmMask = mask;
        const HCURSOR cursor = CreateIconIndirect(&info);
        DeleteObject(mask);
        return cursor;
    }

private:
    static constexpr int kRowBytes = kCursorSize / 8;
    using Plane = std::array<std::uint8_t, kRowBytes * kCursorSize>;
    static void Set(Plane& plane, int x, int y) { plane[y * kRowBytes + x / 8] |= 0x80 >> (x % 8); }
    static void Clear(Plane& plane, int x, int y) { plane[y * kRowBytes + x / 8] &= ~(0x80 >> (x % 8)); }
    Plane andMask_{};
    Plane xorMask_{};
};

template <int Number>
HCURSOR MakeNumberedCursor() {
    CursorPicture picture;
    for (int d = -10; d <= 10; ++d) {
        for (int w = -1; w <= 1; ++w) {
            const bool rim = w != 0 || d == -10 || d == 10;
            picture.Paint(kCursorCentre + d, kCursorCentre + w, !rim);
            picture.Paint(kCursorCentre + w, kCursorCentre + d, !rim);
        }
    }
    for (int dot = 0; dot < Number; ++dot) picture.Paint(4 + dot * 3, 29, false);
    return picture.Make();
}

struct ImageResourceRegistrar {
    ImageResourceRegistrar() {
        plat::ImageResources::RegisterBitmap(kItemImagesId, MakeItemImages);
        plat::ImageResources::RegisterCursor(28542, MakeNumberedCursor<1>);
        plat::ImageResources::RegisterCursor(28543, MakeNumberedCursor<2>);
        plat::ImageResources::RegisterCursor(28544, MakeNumberedCursor<3>);
        plat::ImageResources::RegisterCursor(28545, MakeNumberedCursor<4>);
        plat::ImageResources::RegisterCursor(28546, MakeNumberedCursor<5>);
    }
};

const ImageResourceRegistrar kImageResourceRegistrar;

}  // namespace
}  // namespace js_resources
