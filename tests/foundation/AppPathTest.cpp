/*
 * Checks how path types and markets become program folders, how settings archives are named, how
 * folder trees are made and removed, and how file names are cleaned. The functions under test take
 * program paths such as C:\JolenStar\a, while OnDisk() gives the matching place on the host, so
 * results can be checked through std::filesystem as well. Looked-up paths are cached program-wide,
 * which is why a reset is registered to run for each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/AppPath.h"
#include "platform/sys/FileApi.h"
#include "tests/foundation/FoundationFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace apppath_test {

namespace fs = std::filesystem;

// The comma expression registers the reset while static objects are initialised; the true only
// gives the constant a value.
const bool g_cacheReset = (testsupport::AddPerTestReset(ResetAppPathCache), true);

fs::path OnDisk(const char* relative) { return testsupport::ProgramFolder() / relative; }

// Creates the parent folders first, as ofstream makes none. The temporary stream closes at the end
// of its statement, so the text is on disk on return.
void WriteFile(const fs::path& path, const char* text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

}  // namespace apppath_test

using apppath_test::OnDisk;

TEST(AppPathTest, FoldersByPathType) {
    EXPECT_EQ(GetAppFolder(), "C:\\JolenStar\\");
    EXPECT_FALSE(PrimeAppFolder());
    struct Case {
        int type;
        WORD market;
        const char* path;
    } cases[] = {
        {0, 0x4000, "C:\\JolenStar\\QHBlock\\"},   {27, 0x4000, "C:\\JolenStar\\QHBlock\\"},
        {0, 0, "C:\\JolenStar\\Block\\"},          {27, 0x5000, "C:\\JolenStar\\Block\\"},
        {0, 0x8123, "C:\\JolenStar\\WHBlock\\"},   {0, 0x1101, "C:\\JolenStar\\HQBlock\\"},
        {0, 0x2000, "C:\\JolenStar\\GGBlock\\"},   {4, 0, "C:\\JolenStar\\Setting\\"},
        {9, 0, "C:\\JolenStar\\Default\\"},        {29, 0, "C:\\JolenStar\\Default\\"},
        {-1, 0, "C:\\JolenStar\\Default\\"},       {21, 0, "C:\\JolenStar\\修改数据\\"},
        {28, 0, "C:\\JolenStar\\Face\\"},          {10, 0, "C:\\JolenStar\\InfoData\\"},
    };
    // Types 0 and 27 depend on the market: 0x4000 gives QHBlock, while 0 and 0x5000 fall back to
    // Block. Types without a folder of their own, such as -1 and 29, end in Default. Looking a
    // path up also creates its folder.
    for (const auto& c : cases) {
        EXPECT_EQ(GetAppPath(c.type, c.market), c.path) << c.type;
        EXPECT_TRUE(GetFileAttributes(c.path) & FILE_ATTRIBUTE_DIRECTORY) << c.path;
    }
    EXPECT_TRUE(std::filesystem::is_directory(OnDisk("Setting")));

    // Type 17 names a file, not a folder: its folder is created, the file is not.
    EXPECT_EQ(GetAppPath(17), "C:\\JolenStar\\UserDefineIndex\\UserDefineIndex.dat");
    EXPECT_TRUE(std::filesystem::is_directory(OnDisk("UserDefineIndex")));
    EXPECT_FALSE(std::filesystem::exists(OnDisk("UserDefineIndex/UserDefineIndex.dat")));
    EXPECT_EQ(GetAdvanceFileCfgPath(), "C:\\JolenStar\\Setting\\AdvanceFile.cfg");
}

TEST(AppPathTest, InformationFolderFollowsTheProfileOnce) {
    // Without an application profile there is no information folder to name, so the path is empty.
    EXPECT_EQ(GetAppPath(11), "");
    foundation_test::AppProfileScope app;
    EXPECT_EQ(GetAppPath(11), "C:\\JolenStar\\InfoData\\pelm\\");
    EXPECT_FALSE(std::filesystem::exists(OnDisk("InfoData/pelm")));
    app.Profile().WriteProfileString("数据读取路径", "当前缺省资讯数据路径", "other\\");
    // The first answer is cached, so the changed profile entry shows only after
    // ResetAppPathCache().
    EXPECT_EQ(GetAppPath(11), "C:\\JolenStar\\InfoData\\pelm\\");
    ResetAppPathCache();
    EXPECT_EQ(GetAppPath(11), "C:\\JolenStar\\InfoData\\other\\");
    // The last byte of "乗" equals a backslash, but it ends no folder name.
    app.Profile().WriteProfileString("数据读取路径", "当前缺省资讯数据路径", "资讯乗");
    ResetAppPathCache();
    EXPECT_EQ(GetAppPath(11), "C:\\JolenStar\\InfoData\\资讯乗\\");
}

TEST(AppPathTest, ArchiveNames) {
    const int types[] = {27, 4, 5, 28, 24, 25, 26, 23, 0, 9};
    const char* names[] = {"selfBlock.zip",     "_selfSetting.zip",         "_selfSelfDir.zip",
                           "_selfFace.zip",     "_selfSplitDir.zip",        "_selfSplitRestoreDir.zip",
                           "_selfSplitSetting.zip", "_selfExternDll.zip",   "",
                           ""};
    // Types and names pair up by index; types 0 and 9 have no archive and give an empty name.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(GetSettingsArchiveName(types[i]), names[i]) << types[i];
}

TEST(AppPathTest, CreateAndDeleteFolderTrees) {
    EXPECT_TRUE(CreateFolderPath("C:\\JolenStar\\a\\b\\c\\", TRUE));
    EXPECT_TRUE(std::filesystem::is_directory(OnDisk("a/b/c")));
    EXPECT_TRUE(CreateFolderPath("C:\\JolenStar\\x\\y", FALSE));  // one level only, errors ignored
    EXPECT_FALSE(std::filesystem::exists(OnDisk("x")));
    apppath_test::WriteFile(OnDisk("a/b/c/file.txt"), "data");
    apppath_test::WriteFile(OnDisk("a/top.txt"), "data");
    // A file stands where a folder is needed, so the path cannot be created.
    EXPECT_FALSE(CreateFolderPath("C:\\JolenStar\\a\\top.txt\\d", TRUE));

    // Forward slashes and a doubled separator at the end are accepted.
    EXPECT_TRUE(DeleteFolderTree("C:/JolenStar/a//"));
    EXPECT_FALSE(std::filesystem::exists(OnDisk("a")));
    // A tree that is already gone counts as deleted, but an empty path is refused.
    EXPECT_TRUE(DeleteFolderTree("C:\\JolenStar\\missing\\"));
    EXPECT_FALSE(DeleteFolderTree(""));
}

TEST(AppPathTest, DeleteStopsAtAFileThatStays) {
    apppath_test::WriteFile(OnDisk("t/locked.txt"), "data");
    apppath_test::WriteFile(OnDisk("t/z.txt"), "data");
    // The read-only file cannot be deleted, and the deletion ends there, so z.txt, listed after
    // it, stays.
    SetFileAttributes("C:\\JolenStar\\t\\locked.txt", FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(DeleteFolderTree("C:\\JolenStar\\t"));
    EXPECT_TRUE(std::filesystem::exists(OnDisk("t/z.txt")));
    // Makes the file deletable again for whatever clears the folder later.
    SetFileAttributes("C:\\JolenStar\\t\\locked.txt", FILE_ATTRIBUTE_NORMAL);
}

TEST(AppPathTest, ValidFileNames) {
    struct Case {
        const char* path;
        const char* valid;
    } cases[] = {
        {"C:\\data\\a:b?.txt", "C:\\data\\a.txt"},
        {"C:\\data\\?x.txt", "C:\\data\\.txt"},
        {"C:\\data\\plain.txt", "C:\\data\\plain.txt"},
        {"C:\\da|ta\\a<b", "C:\\da|ta\\a"},
        {"行情\\乗b.dat", "行情\\乗b.dat"},
    };
    // Without a replacement character the name is cut at its first invalid character and the
    // extension is kept: "a:b?.txt" becomes "a.txt". Folder names are left alone, so "da|ta" keeps
    // its bar.
    for (const auto& c : cases) {
        CString path(c.path);
        EXPECT_TRUE(MakeValidFileName(path));
        EXPECT_EQ(path, c.valid) << c.path;
    }
    // Replacing keeps double-byte characters whose second byte is "\".
    CString name("..\\乗:a*?b");
    // With a replacement each invalid character is exchanged singly and nothing is cut. The
    // separator counts as one too: "\", ":", "*" and "?" become four dashes.
    MakeValidFileName(name, '-');
    EXPECT_EQ(name, "..-乗-a--b");
}
