/*
 * Zips one file, then unpacks it, checking first the calls that must be refused.
 */
#include "disk/files/UnpackToFolder.h"
#include "foundation/AppPath.h"
#include "platform/core/Zip.h"
#include "platform/sys/FileSystem.h"
#include "tests/disk/DiskFixtures.h"

namespace disktest {
namespace unpack_test {

TEST(UnpackToFolderTest, UnpacksOnlyAnExistingArchiveIntoAnExistingFolder) {
    const CString folder = GetAppPath(kPathBlock);
    const CString source = GetAppPath(kPathSetting) + "block.def";
    const CString archive = GetAppPath(kPathSetting) + "sysblock";
    ASSERT_TRUE(plat::ReplaceFileContents(source.str(), "[blocks]"));
    ASSERT_TRUE(plat::ZipFiles(archive.str(), {source.str()}));

    EXPECT_FALSE(UnpackToFolder("", archive));
    EXPECT_FALSE(UnpackToFolder(folder + "missing\\", archive));
    EXPECT_FALSE(UnpackToFolder(folder, archive + ".none"));
    // The source is plain text, so an existing file that is no archive is refused too.
    EXPECT_FALSE(UnpackToFolder(folder, source));
    // This check has to come before the successful call, which writes the file: it shows that the
    // refused ones wrote nothing.
    EXPECT_EQ(ReadProgramFile(folder + "block.def"), "<missing>");
    EXPECT_TRUE(UnpackToFolder(folder, archive));
    EXPECT_EQ(ReadProgramFile(folder + "block.def"), "[blocks]");
}

}  // namespace unpack_test
}  // namespace disktest
