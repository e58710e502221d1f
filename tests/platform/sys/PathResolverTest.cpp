#include <gtest/gtest.h>

#include "platform/sys/FileSystem.h"
#include "platform/sys/LastErrorApi.h"
#include "tests/platform/sys/HostFileFixture.h"

using hostfixture::Host;
using hostfixture::WriteHost;

TEST(PathResolverTest, ComponentsResolveWithoutCaseAndExactMatchWins) {
    WriteHost("Setting/WindowStyle.ini", "style");
    WriteHost("HQBlock/ABC.BLK", "upper");
    WriteHost("HQBlock/abc.blk", "lower");
    WriteHost("HQBlock/Abc.Blk", "mixed");

    EXPECT_EQ(plat::HostPath("C:\\JolenStar\\setting\\windowstyle.INI"), Host("Setting/WindowStyle.ini"));
    EXPECT_EQ(plat::HostPath("C:\\JolenStar\\hqblock\\abc.blk"), Host("HQBlock/abc.blk"));
    EXPECT_EQ(plat::HostPath("C:\\JolenStar\\HQBLOCK\\ABC.BLK"), Host("HQBlock/ABC.BLK"));
    // Without an exact match the smallest of the names alike is taken.
    EXPECT_EQ(plat::HostPath("C:\\JolenStar\\HQBlock\\aBC.blk"), Host("HQBlock/ABC.BLK"));
    // Missing components keep their case, below a resolved folder too.
    EXPECT_EQ(plat::HostPath("C:\\JolenStar\\SETTING\\New\\File.ini"), Host("Setting/New/File.ini"));
    EXPECT_EQ(plat::HostPath("C:\\JolenStar\\setting\\"), Host("Setting/"));
}

TEST(PathResolverTest, FolderIndexSeesLaterChangesOnDisk) {
    WriteHost("Data/one.dat", "1");
    EXPECT_EQ(plat::HostPath("C:\\JolenStar\\data\\ONE.DAT"), Host("Data/one.dat"));
    // Created behind the platform's back, right after the folder was indexed.
    WriteHost("Data/Two.dat", "2");
    EXPECT_EQ(plat::HostPath("C:\\JolenStar\\data\\two.DAT"), Host("Data/Two.dat"));
    std::filesystem::rename(Host("Data/Two.dat"), Host("Data/Three.dat"));
    EXPECT_EQ(plat::HostPath("C:\\JolenStar\\data\\two.DAT"), Host("Data/two.DAT"));
    EXPECT_EQ(plat::HostPath("C:\\JolenStar\\data\\THREE.dat"), Host("Data/Three.dat"));
}

TEST(PathResolverTest, NamesGoToDiskAsUtf8AndInvalidGbkIsEscaped) {
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\页面设置.cfg", "pages"));
    EXPECT_EQ(hostfixture::ReadHost(u8"页面设置.cfg"), "pages");
    // A lone lead byte is not GBK: it round-trips through an escape.
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\bad\x81.txt", "x"));
    EXPECT_EQ(hostfixture::ReadHost("bad%81.txt"), "x");
    EXPECT_EQ(plat::ReadFileContents("C:\\JolenStar\\BAD\x81.TXT"), "x");
}

TEST(PathResolverTest, RootsOutsideTheProgramFolder) {
    EXPECT_EQ(plat::HostPath("Z:\\tmp\\x.txt"), std::filesystem::path("/tmp/x.txt"));
    EXPECT_EQ(plat::HostPath("Z:\\"), std::filesystem::path("/"));
    EXPECT_TRUE(plat::HostPath("D:\\x.txt").empty());
    EXPECT_FALSE(plat::ReadFileContents("D:\\x.txt"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}
