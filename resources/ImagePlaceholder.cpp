/*
 * Makes bitmaps, icons and cursors in memory, either drawn from a resource id or decoded from
 * picture bytes. Drawn images start as a Canvas of 32-bit pixels that gets tiles, digits or a
 * cross and is then turned into a bitmap. Icons and cursors of both kinds end in MakeIcon, which
 * pairs the canvas with a 1-bit mask; decoded pictures are copied onto a canvas first to get
 * there. No state is kept between calls, so the same input draws the same image.
 */
#include "resources/ImagePlaceholder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageFileApi.h"

namespace js_resources {
namespace {

// 3 x 5 digits, a row of three bits per line, top line first.
constexpr std::uint16_t kDigits[10] = {
    0b111'101'101'101'111, 0b010'110'010'010'111, 0b111'001'111'100'111, 0b111'001'111'001'111,
    0b101'101'111'001'001, 0b111'100'111'001'111, 0b111'100'111'101'111, 0b111'001'010'010'010,
    0b111'101'111'101'111, 0b111'101'111'001'111,
};

// Pixels 0x00RRGGBB, top row first.
class Canvas {
public:
    Canvas(int width, int height, std::uint32_t fill)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

    // Points outside the canvas are dropped, so the drawing methods may run over an edge.
    void Set(int x, int y, std::uint32_t color) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
    }
    // Unlike Set this does not check its coordinates; they must lie on the canvas.
    std::uint32_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    // A raised tile: light top and left edges, dark bottom and right.
    void Tile(int left, int top, int width, int height, std::uint32_t face) {
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                const bool light = x == left || y == top;
                const bool dark = x == left + width - 1 || y == top + height - 1;
                // Dark is tested first, so the top-right and bottom-left corners come out dark.
                Set(x, y, dark ? 0x404040 : light ? 0xF0F0F0 : face);
            }
        }
    }
    // The last digits of number that fit the width, centred.
    void Number(int left, int top, int width, int height, unsigned number) {
        std::string digits = std::to_string(number);
        // A digit takes 3 columns and a gap of 1, with no gap after the last, so n digits need 4n
        // - 1. Width 11 fits 3, and 10045 is then drawn as 045.
        const int fit = (width + 1) / 4;
        if (fit <= 0 || height < 5) return;
        if (static_cast<int>(digits.size()) > fit) digits = digits.substr(digits.size() - static_cast<std::size_t>(fit));
        const int textWidth = static_cast<int>(digits.size()) * 4 - 1;
        const int x0 = left + (width - textWidth) / 2;
        const int y0 = top + (height - 5) / 2;
        for (std::size_t d = 0; d < digits.size(); ++d) {
            const std::uint16_t glyph = kDigits[digits[d] - '0'];
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 3; ++col) {
                    // Bit 14 is the top-left pixel and bit 0 the bottom-right; row 1, column 2 is
                    // bit 9.
                    if (glyph & (1U << (14 - row * 3 - col))) Set(x0 + static_cast<int>(d) * 4 + col, y0 + row, 0x000000);
                }
            }
        }
    }
    HBITMAP Make() const { return CreateBitmap(width_, height_, 1, 32, pixels_.data()); }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

// A pale colour that steps with the seed, so neighbours differ.
std::uint32_t FaceColor(unsigned seed) {
    // Each channel lands in 112 to 239, light enough for black digits. Seed 1 gives 209, 209 and
    // 223. The factors are odd, so a channel repeats only after 128 seeds, and wrap-around in the
    // multiplication does no harm.
    const auto channel = [seed](unsigned factor, unsigned offset) { return 112U + (seed * factor + offset) % 128U; };
    return channel(97, 0) << 16 | channel(57, 40) << 8 | channel(31, 80);
}

// A 1-bit mask, rows padded to 16 bits: set where the canvas has the
// transparent colour.
HBITMAP MaskOf(const Canvas& canvas, std::uint32_t transparent, bool useTransparent) {
    // A 17-pixel row takes 4 bytes: (17 + 15) / 16 is 2 words.
    const int rowBytes = (canvas.Width() + 15) / 16 * 2;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(rowBytes) * canvas.Height(), 0);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            // The leftmost pixel is the high bit: x = 10 sets 0x20 in the row's second byte. All
            // 32 bits are compared, so the canvas and the transparent colour must agree in the top
            // byte as well.
            if (useTransparent && canvas.At(x, y) == transparent) bits[static_cast<std::size_t>(y) * rowBytes + x / 8] |= 0x80 >> (x % 8);
        }
    }
    return CreateBitmap(canvas.Width(), canvas.Height(), 1, 1, bits.data());
}

HICON MakeIcon(const Canvas& canvas, bool isIcon, POINT hotSpot, std::uint32_t transparent, bool useTransparent) {
    ICONINFO info;
    info.fIcon = isIcon;
    info.xHotspot = static_cast<DWORD>(hotSpot.x);
    info.yHotspot = static_cast<DWORD>(hotSpot.y);
    info.hbmMask = MaskOf(canvas, transparent, useTransparent);
    info.hbmColor = canvas.Make();
    const HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect makes its own copies, so both bitmaps are still ours to delete, whether
    // or not it succeeded.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return icon;
}

// A picture's pixels, 0x00RRGGBB top row first, whatever depth it
// decodes to.
bool ReadPicture(const unsigned char* bytes, std::size_t size, std::vector<std::uint32_t>& pixels, BITMAP& shape) {
    const HBITMAP bitmap = plat::DecodeImage(std::string_view(reinterpret_cast<const char*>(bytes), size));
    if (!bitmap) return false;
    GetObject(bitmap, sizeof shape, &shape);
    pixels.resize(static_cast<std::size_t>(shape.bmWidth) * shape.bmHeight);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shape.bmWidth;
    // A negative height asks for the top row first, the order Canvas uses.
    info.bmiHeader.biHeight = -shape.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    const int rows = GetDIBits(HDC(), bitmap, 0, static_cast<UINT>(shape.bmHeight), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    return rows == shape.bmHeight;
}

HICON PictureAsIcon(const unsigned char* bytes, std::size_t size, bool isIcon) {
    std::vector<std::uint32_t> pixels;
    BITMAP shape{};
    // The empty check also guards the read of pixel (0, 0) below.
    if (!ReadPicture(bytes, size, pixels, shape) || pixels.empty()) return HICON();
    Canvas canvas(shape.bmWidth, shape.bmHeight, 0);
    for (int y = 0; y < shape.bmHeight; ++y) {
        // Drops the top byte, so that equal colours compare equal when the mask is made.
        for (int x = 0; x < shape.bmWidth; ++x) canvas.Set(x, y, pixels[static_cast<std::size_t>(y) * shape.bmWidth + x] & 0xFFFFFF);
    }
    // The top-left pixel's colour becomes transparent wherever it occurs, not just around the
    // border. The hot spot is the centre, which matters for cursors only.
    return MakeIcon(canvas, isIcon, {shape.bmWidth / 2, shape.bmHeight / 2}, canvas.At(0, 0), true);
}

}  // namespace

HBITMAP ImagePlaceholder::Strip(UINT id, int width, int height, int count, long mask) {
    const std::uint32_t background = mask >= 0 ? static_cast<std::uint32_t>(mask) : 0xC0C0C0;
    Canvas canvas(width * count, height, background);
    // Small images keep a margin of the mask colour around the tile.
    const int margin = width >= 12 && height >= 12 ? 1 : 0;
    for (int image = 0; image < count; ++image) {
        const int left = image * width + margin;
        // The image index moves the seed on by 37, so images of one strip get different faces.
        canvas.Tile(left, margin, width - 2 * margin, height - 2 * margin,
                    FaceColor(id * 7U + static_cast<unsigned>(image) * 37U));
        // The box leaves out the tile's edges: a 16-pixel image has a margin of 1 and 12 columns
        // left, room for 3 digits. A strip shows each image's index, a single image its id.
        canvas.Number(left + 1, margin + 1, width - 2 * margin - 2, height - 2 * margin - 2,
                      count > 1 ? static_cast<unsigned>(image) : id);
    }
    return canvas.Make();
}

HICON ImagePlaceholder::Icon(UINT id, int size) {
    Canvas canvas(size, size, 0);
    canvas.Tile(0, 0, size, size, FaceColor(id));
    canvas.Number(1, 1, size - 2, size - 2, id);
    // With transparency off the mask stays all zero, so the whole square is opaque.
    return MakeIcon(canvas, TRUE, {size / 2, size / 2}, 0, false);
}

HCURSOR ImagePlaceholder::Cursor(UINT id, int size) {
    constexpr std::uint32_t kClear = 0xFF00FF;
    Canvas canvas(size, size, kClear);
    const int centre = size / 2;
    // Size 32 gives centre 16 and arm 10, so the cross spans 6 to 26 both ways.
    const int arm = size / 3;
    for (int d = -arm; d <= arm; ++d) {
        for (int w = -1; w <= 1; ++w) {
            const bool rim = w != 0 || d == -arm || d == arm;
            canvas.Set(centre + d, centre + w, rim ? 0x000000 : 0xFFFFFF);
            canvas.Set(centre + w, centre + d, rim ? 0x000000 : 0xFFFFFF);
        }
    }
    // The id's low bits as dots along the bottom edge.
    for (int bit = 0; bit < 8; ++bit) {
        // Id 5 sets dots at x = 2 and x = 8. Ids that differ only above bit 7 look the same.
        if (id & (1U << bit)) canvas.Set(2 + bit * 3, size - 3, 0x000000);
    }
    return MakeIcon(canvas, FALSE, {centre, centre}, kClear, true);
}

HBITMAP ImagePlaceholder::Picture(const unsigned char* bytes, std::size_t size) {
    // The bitmap keeps the depth it was decoded to; only the icon and cursor paths convert to 32
    // bits.
    return plat::DecodeImage(std::string_view(reinterpret_cast<const char*>(bytes), size));
}

HICON ImagePlaceholder::PictureIcon(const unsigned char* bytes, std::size_t size) { return PictureAsIcon(bytes, size, true); }

HCURSOR ImagePlaceholder::PictureCursor(const unsigned char* bytes, std::size_t size) {
    return PictureAsIcon(bytes, size, false);
}

}  // namespace js_resources
