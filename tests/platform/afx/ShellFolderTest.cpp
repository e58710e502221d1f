#include <gtest/gtest.h>

#include <vector>

#include "platform/afx/ShellFolderApi.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileApi.h"

namespace {

TEST(ShellFolderTest, RootsStartAtTheProgramFolderAndSubfoldersAreSortedFoldersOnly) {
    const std::vector<CString> roots = plat::ShellRootFolders();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), "C:\\JolenStar\\");
    EXPECT_EQ(roots.back(), "Z:\\");

    for (const char* folder : {"C:\\JolenStar\\目录", "C:\\JolenStar\\目录\\乙", "C:\\JolenStar\\目录\\甲",
                               "C:\\JolenStar\\目录\\.隐藏", "C:\\JolenStar\\目录\\b"}) {
        ASSERT_TRUE(CreateDirectory(folder, nullptr)) << folder;
    }
    CFile file("C:\\JolenStar\\目录\\a.txt", CFile::modeCreate | CFile::modeWrite);
    file.Close();
    const std::vector<CString> expected{"C:\\JolenStar\\目录\\b\\", "C:\\JolenStar\\目录\\甲\\",
                                        "C:\\JolenStar\\目录\\乙\\"};
    EXPECT_EQ(plat::ShellSubfolders("C:\\JolenStar\\目录"), expected);
    EXPECT_EQ(plat::ShellSubfolders("C:\\JolenStar\\目录\\"), expected);
    EXPECT_TRUE(plat::ShellSubfolders("C:\\JolenStar\\无此目录").empty());
}

}  // namespace
