/*
 * Checks small helpers that make fonts, ask about the screen and system, and trim menus, mostly at
 * their limits and with null or empty input.
 */
#include <gtest/gtest.h>

#include "foundation/SystemUtilities.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextConstants.h"
#include "tests/foundation/FoundationFixtures.h"

namespace foundation_test {
namespace {

TEST(SystemUtilitiesTest, FontsByNameTakeSizeAndFlagsButAnEmptyFaceGivesTheDefaultFont) {
    const auto named = CreateFontByName("黑体", 20, kFontBold | kFontItalic | kFontUnderline);
    ASSERT_TRUE(named);
    LOGFONT description = Describe(*named);
    EXPECT_STREQ(description.lfFaceName, "黑体");
    // The size is passed on as a negative height, which means character height and not cell
    // height.
    EXPECT_EQ(description.lfHeight, -20);
    EXPECT_EQ(description.lfWeight, FW_BOLD);
    EXPECT_EQ(description.lfItalic, 1);
    EXPECT_EQ(description.lfUnderline, 1);
    EXPECT_EQ(description.lfCharSet, DEFAULT_CHARSET);
    // Without a face name, the other arguments are ignored too: size 30 and bold still give 16 and
    // normal weight.
    for (const char* face : {"", static_cast<const char*>(nullptr)}) {
        const auto fallback = CreateFontByName(face, 30, kFontBold);
        ASSERT_TRUE(fallback);
        description = Describe(*fallback);
        EXPECT_STREQ(description.lfFaceName, "宋体");
        EXPECT_EQ(description.lfHeight, -16);
        EXPECT_EQ(description.lfWeight, FW_NORMAL);
    }
}

TEST(SystemUtilitiesTest, SmallScreensAreAtMost800PixelsWide) {
    // The screen size outlives the test, so it is saved here and put back at the end.
    const SIZE before = plat::ScreenSize();
    plat::SetScreenSize(800, 600);
    EXPECT_EQ(IsSmallScreen(), 1);
    plat::SetScreenSize(801, 600);
    EXPECT_EQ(IsSmallScreen(), 0);
    plat::SetScreenSize(before.cx, before.cy);
}

TEST(SystemUtilitiesTest, TheSystemIsOfTheNtFamily) {
    EXPECT_EQ(IsWindowsPlatform(0), 1);
    EXPECT_EQ(IsWindowsPlatform(1), 0);
    EXPECT_EQ(IsWindowsPlatform(2), 0);
}

TEST(SystemUtilitiesTest, MenuItemsAreDeletedFromTheEndDownToThePosition) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    for (UINT id = 1; id <= 5; ++id) menu.AppendMenu(MF_STRING, id, "item");
    // Position 7 is past the five items, so nothing is deleted.
    EXPECT_EQ(DeleteMenuItemsFrom(&menu, 7), 0);
    // Positions 4, 3 and 2 go, which hold the ids 5, 4 and 3. Working from the end keeps the lower
    // positions valid.
    EXPECT_EQ(DeleteMenuItemsFrom(&menu, 2), 3);
    ASSERT_EQ(menu.GetMenuItemCount(), 2u);
    EXPECT_EQ(menu.GetMenuItemID(1), 2u);
    // A negative position counts as 0 and empties the menu.
    EXPECT_EQ(DeleteMenuItemsFrom(&menu, -4), 2);
    EXPECT_EQ(DeleteMenuItemsFrom(nullptr, 0), 0);
}

}  // namespace
}  // namespace foundation_test
