#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/FileSystem.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/detail/FolderNameIndex.h"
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

namespace {

// A folder index of its own over a folder of the test's program folder.
class FolderNameIndexTest : public ::testing::Test {
protected:
    std::optional<std::string> Find(const std::string& name) { return index_.Find(Host("Data"), name); }

    plat::detail::FolderNameIndex index_;
};

TEST_F(FolderNameIndexTest, AFolderFilledWithNewFilesIsListedOnce) {
    const int probe = inotify_init1(IN_CLOEXEC);
    if (probe < 0) GTEST_SKIP() << "no inotify: folders go by their modification times";
    close(probe);
    WriteHost("Data/first.dat", "1");
    EXPECT_EQ(Find("FIRST.DAT"), "first.dat");
    // Each new file is looked for before it is made, as a writer does.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "File" + std::to_string(i) + ".dat";
        EXPECT_EQ(Find(name), std::nullopt);
        WriteHost("Data/" + name, "x");
        index_.NoteChanged(Host("Data"));
        EXPECT_EQ(Find("file" + std::to_string(i) + ".DAT"), name);
    }
    EXPECT_EQ(index_.Listings(), 1u);
}

TEST_F(FolderNameIndexTest, ChangesBehindItsBackShowAtOnce) {
    WriteHost("Data/Old.dat", "1");
    WriteHost("Data/gone.dat", "2");
    EXPECT_EQ(Find("old.dat"), "Old.dat");
    std::filesystem::rename(Host("Data/Old.dat"), Host("Data/NEW.dat"));
    std::filesystem::remove(Host("Data/gone.dat"));
    WriteHost("Data/Made.dat", "3");
    EXPECT_EQ(Find("old.dat"), std::nullopt);
    EXPECT_EQ(Find("new.DAT"), "NEW.dat");
    EXPECT_EQ(Find("GONE.dat"), std::nullopt);
    EXPECT_EQ(Find("made.dat"), "Made.dat");
    // Of names alike the smallest, also after the one taken goes.
    WriteHost("Data/made.dat", "4");
    EXPECT_EQ(Find("MADE.DAT"), "Made.dat");
    std::filesystem::remove(Host("Data/Made.dat"));
    EXPECT_EQ(Find("MADE.DAT"), "made.dat");
    // A folder put in place of the one listed is read anew.
    std::filesystem::rename(Host("Data"), Host("Before"));
    WriteHost("Data/Other.dat", "5");
    EXPECT_EQ(Find("new.dat"), std::nullopt);
    EXPECT_EQ(Find("other.dat"), "Other.dat");
    std::filesystem::remove_all(Host("Data"));
    EXPECT_EQ(Find("other.dat"), std::nullopt);
}

}  // namespace

namespace {

// Threads that each make files behind the index's back and look for them
// at once, while the others' looks read the notices.
TEST_F(FolderNameIndexTest, EachThreadFindsTheFilesItJustMade) {
    WriteHost("Data/first.dat", "1");
    EXPECT_EQ(Find("FIRST.DAT"), "first.dat");
    constexpr int kThreads = 4;
    constexpr int kFiles = 100;
    std::atomic<int> missed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kFiles; ++i) {
                const std::string name = "T" + std::to_string(t) + "-" + std::to_string(i) + ".dat";
                WriteHost("Data/" + name, "x");
                if (Find("t" + std::to_string(t) + "-" + std::to_string(i) + ".DAT") != name) ++missed;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(missed.load(), 0);
}

}  // namespace
