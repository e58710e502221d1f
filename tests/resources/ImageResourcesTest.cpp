/*
 * Checks that the program's images load by id with the expected size and that their pixels keep
 * background and picture apart. One test walks a manifest file and loads what its lines name; the
 * others read pixels back from image strips or draw an icon on a recording surface. Strips hold
 * their images side by side, so an image is found by its index times the cell width.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/gdi/ImageResources.h"
#include "resources/ImagePlaceholder.h"

namespace {

const HINSTANCE kProgram{0x400000u};

// Every id of the manifest loads as what it lists, at its size.
TEST(ImageResourcesTest, EveryManifestIdLoadsAtItsSize) {
    std::ifstream manifest(JS_IMAGE_MANIFEST);
    ASSERT_TRUE(manifest);
    std::string line;
    int checked = 0;
    while (std::getline(manifest, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string kind;
        int id = 0;
        int width = 0;
        int height = 0;
        int count = 1;
        words >> kind >> id >> width >> height;
        // Icons and cursors have no count to read. For other kinds a missing count makes the
        // extraction fail and store 0, so it is put back to 1.
        if (kind != "icon" && kind != "cursor" && !(words >> count)) count = 1;
        const LPCSTR name = MAKEINTRESOURCE(static_cast<WORD>(id));
        if (kind == "icon" || kind == "cursor") {
            const HICON icon = kind == "icon" ? LoadIcon(kProgram, name) : LoadCursor(kProgram, name);
            ICONINFO info;
            // GetIconInfo hands out two bitmaps that the caller owns, which is why both are
            // deleted below.
            ASSERT_TRUE(icon && GetIconInfo(icon, &info)) << line;
            BITMAP shape{};
            GetObject(info.hbmColor, sizeof shape, &shape);
            EXPECT_EQ(shape.bmWidth, width) << line;
            // The fIcon field is true for an icon and false for a cursor, so this tells the two
            // kinds apart although both use HICON.
            EXPECT_EQ(info.fIcon, kind == "icon") << line;
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
        } else {
            const HBITMAP bitmap = LoadBitmap(kProgram, name);
            ASSERT_TRUE(bitmap) << line;
            BITMAP shape{};
            GetObject(bitmap, sizeof shape, &shape);
            // A line with width 16 and count 128 must load as a bitmap 2048 pixels wide.
            EXPECT_EQ(shape.bmWidth, width * count) << line;
            EXPECT_EQ(shape.bmHeight, height) << line;
            DeleteObject(bitmap);
        }
        ++checked;
    }
    // Without a minimum, a manifest with no entries would pass the loop unnoticed.
    EXPECT_GT(checked, 50);
}

// Reads the bitmap as rows of 32-bit pixels, so it must have that depth and the given size. The
// top byte is cleared because it is not part of the colour and would upset comparisons. For 2048
// by 18 pixels this copies 36864 values, or 147456 bytes.
std::vector<std::uint32_t> PixelsOf(HBITMAP bitmap, int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    GetBitmapBits(bitmap, static_cast<LONG>(pixels.size() * 4), pixels.data());
    for (auto& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}

// The placeholder, left for an id without a picture: neighbouring images
// differ, and the mask colour surrounds them.
TEST(ImageResourcesTest, PlaceholderImagesAreDistinctTilesOnTheMaskColour) {
    const HBITMAP strip = js_resources::ImagePlaceholder::Strip(28601, 16, 18, 128, 0x008080);
    ASSERT_TRUE(strip);
    const std::vector<std::uint32_t> pixels = PixelsOf(strip, 16 * 128, 18);
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 16 * 128 + x]; };
    EXPECT_EQ(at(0, 0), 0x008080U);
    EXPECT_EQ(at(15, 17), 0x008080U);
    for (int image = 0; image + 1 < 128; ++image) {
        // Compares the same spot, (3, 3), in neighbouring cells. The last pair is 126 and 127, at
        // x 2019 and 2035.
        EXPECT_NE(at(image * 16 + 3, 3), at(image * 16 + 16 + 3, 3)) << image;
    }
    DeleteObject(strip);
    // An id that is not a resource loads as null; no placeholder takes its place.
    EXPECT_FALSE(LoadBitmap(kProgram, MAKEINTRESOURCE(28562))) << "not a resource of the program";
    EXPECT_FALSE(LoadCursor(kProgram, MAKEINTRESOURCE(28562)));
}

// The drawn pictures: a strip's images stand on its mask colour and the
// status bar's connection lamps differ; an icon is transparent where its
// picture is, at its corner, and opaque in the middle.
TEST(ImageResourcesTest, PicturesKeepTheMaskColourAndIconsTheirTransparency) {
    const HBITMAP strip = LoadBitmap(kProgram, MAKEINTRESOURCE(28601));
    ASSERT_TRUE(strip);
    const std::vector<std::uint32_t> pixels = PixelsOf(strip, 16 * 128, 18);
    // The pixels are already copied, so the bitmap is no longer needed.
    DeleteObject(strip);
    EXPECT_EQ(pixels[0], 0x008080U) << "a 16-pixel picture leaves the cell's top row transparent";
    // Copies one 16 by 18 cell out of the strip, row by row, so that whole images can be compared.
    // Row 1 of image 71 starts at 2048 + 1136 = 3184.
    const auto cell = [&](int image) {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < 18; ++y) {
            const auto row = pixels.begin() + y * 16 * 128 + image * 16;
            out.insert(out.end(), row, row + 16);
        }
        return out;
    };
    const std::vector<std::uint32_t> connected = cell(71), receiving = cell(72), offline = cell(73);
    EXPECT_NE(connected, receiving);
    EXPECT_NE(connected, offline);
    EXPECT_NE(receiving, offline);
    // More than 40 of the cell's 288 pixels must differ from the mask colour, so a nearly blank
    // cell fails.
    EXPECT_GT(std::count_if(offline.begin(), offline.end(), [](std::uint32_t p) { return p != 0x008080U; }), 40);

    plat::RecordingDC dc(32, 32);
    // The known fill shows what DrawIcon left alone: a pixel that still has this colour was
    // transparent.
    dc.FillSolidRect(0, 0, 32, 32, RGB(1, 2, 3));
    ASSERT_TRUE(dc.DrawIcon(0, 0, LoadIcon(kProgram, MAKEINTRESOURCE(10111))));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(1, 2, 3)) << "the corner is transparent";
    EXPECT_NE(dc.GetPixel(16, 16), RGB(1, 2, 3)) << "the middle is drawn";
}

}  // namespace
