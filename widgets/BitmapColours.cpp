/*
 * Builds new bitmaps by reading a source into an array of 32-bit pixels, changing or merging that
 * array, and copying it into a fresh DIB section. Reading and writing share one header layout, so
 * row and colour order agree. The two recolouring functions differ just in their swap lists.
 * Sources are left unaltered, and the caller has to delete the bitmap returned.
 */
#include "widgets/BitmapColours.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/SystemColorApi.h"

namespace {

BITMAPINFO TopDown32(SIZE size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    // A negative height asks for rows from the top down, which puts pixel (x, y) at y * width + x,
    // as JoinBitmaps counts on.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The pixels as 0x00RRGGBB, rows top-down; empty on failure.
std::vector<std::uint32_t> PixelsOf(HBITMAP bitmap, SIZE size) {
    // Rows of 32-bit pixels need no padding, so width times height is the exact size. Negative
    // sides count as 0, and a 0 x 0 size from an unreadable bitmap gives an empty array, caught
    // below before GetDIBits is called.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(std::max<LONG>(size.cx, 0)) *
                                      static_cast<std::size_t>(std::max<LONG>(size.cy, 0)));
    BITMAPINFO info = TopDown32(size);
    if (pixels.empty() ||
        !GetDIBits(HDC(), bitmap, 0, static_cast<UINT>(size.cy), pixels.data(), &info, DIB_RGB_COLORS)) {
        pixels.clear();
    }
    return pixels;
}

HBITMAP BitmapOf(const std::vector<std::uint32_t>& pixels, SIZE size) {
    BITMAPINFO info = TopDown32(size);
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    // The section has room for size.cx * size.cy pixels, so the array must hold no more than that.
    if (bitmap && bits) std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(bits));
    return bitmap;
}

// A COLORREF keeps red in its lowest byte, a DIB pixel keeps blue there, so the two change places:
// RGB(255, 0, 0) is 0x0000FF as a COLORREF and 0xFF0000 as a pixel.
std::uint32_t PixelOf(COLORREF colour) {
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

struct ColourSwap {
    COLORREF from;
    int sysColour;
};

HBITMAP SwappedCopy(HBITMAP bitmap, std::initializer_list<ColourSwap> swaps) {
    const SIZE size = SizeOfBitmap(bitmap);
    std::vector<std::uint32_t> pixels = PixelsOf(bitmap, size);
    if (pixels.empty()) return HBITMAP();
    for (std::uint32_t& pixel : pixels) {
        for (const ColourSwap& swap : swaps) {
            if ((pixel & 0xFFFFFF) == PixelOf(swap.from)) {
                pixel = PixelOf(GetSysColor(swap.sysColour));
                // Stops at the first match, so a new colour is not swapped again: if the system's
                // shadow were RGB(192,192,192), a mid-grey pixel would otherwise go on to become
                // the face colour.
                break;
            }
        }
    }
    return BitmapOf(pixels, size);
}

}  // namespace

SIZE SizeOfBitmap(HBITMAP hBitmap) {
    // Zeroed first, so a handle that GetObject cannot read gives a size of 0 x 0.
    BITMAP info{};
    GetObject(hBitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

HBITMAP CopyWith3DColours(HBITMAP hBitmap) {
    return SwappedCopy(hBitmap, {{RGB(128, 128, 128), COLOR_3DSHADOW},
                                 {RGB(192, 192, 192), COLOR_3DFACE},
                                 {RGB(223, 223, 223), COLOR_3DLIGHT}});
}

HBITMAP CopyWithButtonColours(HBITMAP hBitmap) {
    return SwappedCopy(hBitmap, {{RGB(0, 0, 0), COLOR_BTNTEXT},
                                 {RGB(128, 128, 128), COLOR_BTNSHADOW},
                                 {RGB(192, 192, 192), COLOR_BTNFACE},
                                 {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT}});
}

HBITMAP JoinBitmaps(HBITMAP hLeft, HBITMAP hRight) {
    const SIZE right = SizeOfBitmap(hRight);
    // Without a left bitmap, a strip of no width and the right one's height stands in, and the
    // loops below need no special case.
    const SIZE left = hLeft ? SizeOfBitmap(hLeft) : SIZE{0, right.cy};
    const SIZE size{left.cx + right.cx, left.cy};
    const std::vector<std::uint32_t> rightPixels = PixelsOf(hRight, right);
    const std::vector<std::uint32_t> leftPixels = hLeft ? PixelsOf(hLeft, left) : std::vector<std::uint32_t>();
    if (rightPixels.empty() || (hLeft && leftPixels.empty()) || size.cy <= 0) return HBITMAP();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < left.cx; ++x) pixels[y * size.cx + x] = leftPixels[y * left.cx + x];
        // The left bitmap sets the height: 16 x 15 joined with 32 x 20 gives 48 x 15 and loses the
        // right one's last five rows. Under a shorter right bitmap the pixels stay 0, which is
        // black.
        for (int x = 0; x < right.cx && y < right.cy; ++x) {
            pixels[y * size.cx + left.cx + x] = rightPixels[y * right.cx + x];
        }
    }
    return BitmapOf(pixels, size);
}
