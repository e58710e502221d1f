#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageResources.h"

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
        if (kind != "icon" && kind != "cursor" && !(words >> count)) count = 1;
        const LPCSTR name = MAKEINTRESOURCE(static_cast<WORD>(id));
        if (kind == "icon" || kind == "cursor") {
            const HICON icon = kind == "icon" ? LoadIcon(kProgram, name) : LoadCursor(kProgram, name);
            ICONINFO info;
            ASSERT_TRUE(icon && GetIconInfo(icon, &info)) << line;
            BITMAP shape{};
            GetObject(info.hbmColor, sizeof shape, &shape);
            EXPECT_EQ(shape.bmWidth, width) << line;
            EXPECT_EQ(info.fIcon, kind == "icon") << line;
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
        } else {
            const HBITMAP bitmap = LoadBitmap(kProgram, name);
            ASSERT_TRUE(bitmap) << line;
            BITMAP shape{};
            GetObject(bitmap, sizeof shape, &shape);
            EXPECT_EQ(shape.bmWidth, width * count) << line;
            EXPECT_EQ(shape.bmHeight, height) << line;
            DeleteObject(bitmap);
        }
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

// Neighbouring images of a strip differ, and the mask colour surrounds them.
TEST(ImageResourcesTest, StripImagesAreDistinctTilesOnTheMaskColour) {
    const HBITMAP strip = LoadBitmap(kProgram, MAKEINTRESOURCE(28601));
    ASSERT_TRUE(strip);
    std::vector<std::uint32_t> pixels(16 * 128 * 18);
    GetBitmapBits(strip, static_cast<LONG>(pixels.size() * 4), pixels.data());
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 16 * 128 + x] & 0xFFFFFF; };
    EXPECT_EQ(at(0, 0), 0x008080U);
    EXPECT_EQ(at(15, 17), 0x008080U);
    for (int image = 0; image + 1 < 128; ++image) {
        EXPECT_NE(at(image * 16 + 3, 3), at(image * 16 + 16 + 3, 3)) << image;
    }
    DeleteObject(strip);
    EXPECT_FALSE(LoadBitmap(kProgram, MAKEINTRESOURCE(28562))) << "not a resource of the program";
    EXPECT_FALSE(LoadCursor(kProgram, MAKEINTRESOURCE(28562)));
}

}  // namespace
