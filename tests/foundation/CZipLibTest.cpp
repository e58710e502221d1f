/*
 * Unpacks a small archive through the shared CZipLib object and checks which files appear on disk.
 * Load has to succeed before UnZip can do anything, and UnZip returns 0 on failure.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/CZipLib.h"
#include "platform/sys/FileSystem.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ZipArchiveWriter.h"

TEST(CZipLibTest, UnpacksThroughTheLibraryAndKeepsHostileNamesInside) {
    ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\in\\out\\"));
    ASSERT_TRUE(testsupport::WriteZipArchive(
        "C:\\JolenStar\\in\\a.zip", {{"block.def", "[A]\r\n"}, {"../../escaped.blk", "x"}, {"/abs.blk", "x"}}));
    CZipLib& zip = GetZipLib();
    EXPECT_EQ(&zip, &GetZipLib());
    EXPECT_EQ(zip.Load(), 1);
    // The result is nonzero although two of the entry names point outside the target folder.
    EXPECT_NE(zip.UnZip("C:\\JolenStar\\in\\a.zip", "C:\\JolenStar\\in\\out\\"), 0u);
    EXPECT_EQ(plat::ReadFileContents("C:\\JolenStar\\in\\out\\block.def"), "[A]\r\n");
    const std::filesystem::path home = testsupport::ProgramFolder();
    // Two steps up from in\out is the program folder, so both it and its parent are searched for
    // the entry.
    EXPECT_FALSE(std::filesystem::exists(home / "escaped.blk"));
    EXPECT_FALSE(std::filesystem::exists(home.parent_path() / "escaped.blk"));
    EXPECT_FALSE(std::filesystem::exists("/abs.blk"));

    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\in\\bad.zip", "PK no archive"));
    EXPECT_EQ(zip.UnZip("C:\\JolenStar\\in\\bad.zip", "C:\\JolenStar\\in\\out\\"), 0u);
    // A binding whose library is not loaded unpacks nothing.
    EXPECT_EQ(CZipLib().UnZip("C:\\JolenStar\\in\\a.zip", "C:\\JolenStar\\in\\out\\"), 0u);
}
