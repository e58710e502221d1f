/*
 * Checks the folder lists and the icons meant for a folder tree. The first test makes a small
 * directory tree and compares the returned paths, including their order and trailing backslash.
 * The second draws both icons on a white bitmap and compares pixels, so it tests the pictures
 * rather than mere handles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/afx/ShellFolderApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileApi.h"

namespace {

TEST(ShellFolderTest, RootsStartAtTheProgramFolderAndSubfoldersAreSortedFoldersOnly) {
    const std::vector<CString> roots = plat::ShellRootFolders();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), "C:\\JolenStar\\");
    EXPECT_EQ(roots.back(), "Z:\\");

    // The parent comes first because CreateDirectory makes one level at a time. The children are
    // made out of order, so the result can't match by creation order.
    for (const char* folder : {"C:\\JolenStar\\目录", "C:\\JolenStar\\目录\\乙", "C:\\JolenStar\\目录\\甲",
                               "C:\\JolenStar\\目录\\.隐藏", "C:\\JolenStar\\目录\\b"}) {
        ASSERT_TRUE(CreateDirectory(folder, nullptr)) << folder;
    }
    CFile file("C:\\JolenStar\\目录\\a.txt", CFile::modeCreate | CFile::modeWrite);
    file.Close();
    // The folder with a leading dot and the text file are left out, and the Latin name sorts
    // before the Chinese ones.
    const std::vector<CString> expected{"C:\\JolenStar\\目录\\b\\", "C:\\JolenStar\\目录\\甲\\",
                                        "C:\\JolenStar\\目录\\乙\\"};
    EXPECT_EQ(plat::ShellSubfolders("C:\\JolenStar\\目录"), expected);
    EXPECT_EQ(plat::ShellSubfolders("C:\\JolenStar\\目录\\"), expected);
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(plat::ShellSubfolders("C:\\JolenStar\\无此目录").empty());
}

TEST(ShellFolderTest, TheSmallIconsShowAFolderClosedAndOpen) {
    const HIMAGELIST icons = plat::ShellSmallIcons();
    // Repeated calls return the same list, so its users share it.
    EXPECT_EQ(plat::ShellSmallIcons(), icons);
    ASSERT_EQ(ImageList_GetImageCount(icons), 2);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ImageList_GetIconSize(icons, &width, &height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    // Drawn over white: the corners stay white, the two pictures differ.
    std::vector<COLORREF> drawn[2];
    for (int index : {plat::kShellFolderIcon, plat::kShellOpenFolderIcon}) {
        CDC dc;
        CBitmap surface;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(surface.CreateBitmap(16, 16, 1, 32, nullptr));
        CBitmap* old = dc.SelectObject(&surface);
        dc.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
        ImageList_Draw(icons, index, dc.GetSafeHdc(), 0, 0, ILD_TRANSPARENT);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) drawn[index].push_back(dc.GetPixel(x, y));
        }
        // The first bitmap goes back in before surface and dc are destroyed, since a bitmap should
        // not be deleted while selected.
        dc.SelectObject(old);
        EXPECT_EQ(drawn[index].front(), RGB(255, 255, 255));
        // Rows are stored one after another, so this is the pixel at (8, 8), near the middle.
        EXPECT_NE(drawn[index][8 * 16 + 8], RGB(255, 255, 255));
    }
    EXPECT_NE(drawn[0], drawn[1]);
}

}  // namespace
