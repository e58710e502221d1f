/*
 * Covers how bitmaps and cursors registered through maker functions come back from the load calls.
 * Registration has to come before loading. Each bitmap load then gives a separate handle, which
 * the test deletes, while cursor loads share one handle, as a global count of maker calls shows.
 */
#include <gtest/gtest.h>

#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageResources.h"

namespace image_resources_test {

constexpr UINT kBitmapId = 61001;
constexpr UINT kCursorId = 61002;
int g_cursorsMade = 0;

HBITMAP MakeBitmap() { return CreateBitmap(4, 2, 1, 32, nullptr); }

HCURSOR MakeCursor() {
    ++g_cursorsMade;
    const HBITMAP mask = CreateBitmap(8, 16, 1, 1, nullptr);
    ICONINFO info;
    info.fIcon = FALSE;
    info.hbmMask = mask;
    const HCURSOR cursor = CreateIconIndirect(&info);
    // CreateIconIndirect copies the mask, so it can be released at once.
    DeleteObject(mask);
    return cursor;
}

}  // namespace image_resources_test

TEST(ImageResourcesTest, BitmapsAreNewAndCursorsShared) {
    using namespace image_resources_test;
    plat::ImageResources::RegisterBitmap(kBitmapId, MakeBitmap);
    plat::ImageResources::RegisterCursor(kCursorId, MakeCursor);
    // Any instance finds the program's resources.
    const HINSTANCE program{0x400000u};

    const HBITMAP first = LoadBitmap(program, MAKEINTRESOURCE(kBitmapId));
    const HBITMAP second = LoadBitmap(program, MAKEINTRESOURCE(kBitmapId));
    ASSERT_TRUE(first);
    EXPECT_NE(first, second);
    BITMAP size{};
    EXPECT_NE(GetObject(first, sizeof size, &size), 0);
    EXPECT_EQ(size.bmWidth, 4);
    DeleteObject(first);
    DeleteObject(second);

    const HCURSOR cursor = LoadCursor(program, MAKEINTRESOURCE(kCursorId));
    ASSERT_TRUE(cursor);
    EXPECT_EQ(LoadCursor(program, MAKEINTRESOURCE(kCursorId)), cursor);
    // Two loads ran the maker once, so the second reused the first cursor.
    EXPECT_EQ(g_cursorsMade, 1);

    EXPECT_FALSE(LoadBitmap(program, MAKEINTRESOURCE(kBitmapId + 10)));
    // The id is registered, but a null instance does not lead to the program's bitmaps.
    EXPECT_FALSE(LoadBitmap(HINSTANCE{}, MAKEINTRESOURCE(kBitmapId)));
    EXPECT_FALSE(LoadCursor(program, MAKEINTRESOURCE(kCursorId + 10)));
    EXPECT_EQ(LoadCursor(HINSTANCE{}, MAKEINTRESOURCE(kCursorId)), HCURSOR{}) << "no system cursor has the id";
}
