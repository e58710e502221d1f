#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/CFile.h"
#include "platform/sys/UnsyncedWrites.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/LastErrorApi.h"
#include "tests/platform/sys/HostFileFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/KillLoop.h"

using hostfixture::Host;
using hostfixture::ReadHost;
using hostfixture::WriteHost;

TEST(FileSystemTest, ReplaceFileContentsSwapsWholeFilesAndLeavesNoTemporary) {
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\a.ini", "first"));
    ASSERT_TRUE(plat::ReplaceFileContents("c:\\jolenstar\\A.INI", "second"));
    EXPECT_EQ(ReadHost("a.ini"), "second");
    EXPECT_EQ(plat::ReadFileContents("C:\\JolenStar\\a.ini"), "second");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::ProgramFolder())) {
        if (entry.path().filename() != ".platform") ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(FileSystemTest, CreateFileContentsWritesANewFileWholeOrNothing) {
    using namespace std::string_literals;
    const std::vector<plat::FilePart> parts = {{0, "head"}, {4, "er"}, {10, "tail"}};
    ASSERT_TRUE(plat::CreateFileContents("C:\\JolenStar\\new.dat", parts));
    EXPECT_EQ(ReadHost("new.dat"), "header\0\0\0\0tail"s);
    // A file of the name in any case stays as it is.
    SetLastError(0);
    EXPECT_FALSE(plat::CreateFileContents("C:\\JolenStar\\NEW.DAT", {{0, "other"}}));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadHost("new.dat"), "header\0\0\0\0tail"s);
    // A write cut short by a full disk leaves no file.
    {
        const testsupport::FileSizeLimit full(5);
        EXPECT_FALSE(plat::CreateFileContents("C:\\JolenStar\\full.dat", parts));
        // A file there is said to be there, full disk or not.
        SetLastError(0);
        EXPECT_FALSE(plat::CreateFileContents("C:\\JolenStar\\new.dat", parts));
        EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    }
    EXPECT_FALSE(std::filesystem::exists(Host("full.dat")));
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::ProgramFolder())) {
        if (entry.path().filename() != ".platform") ++entries;
    }
    EXPECT_EQ(entries, 1);
}

// Files made together, more than one group of them: the missing ones
// whole, one there in another case kept; a file a full disk cuts short
// and a path that names nothing fail alone.
TEST(FileSystemTest, CreateMissingFilesMakesTheMissingOnesWhole) {
    WriteHost("kept.ini", "mine");
    std::vector<plat::NewFile> files = {{"C:\\JolenStar\\KEPT.INI", "shipped"}, {"C:\\JolenStar\\a.ini", "a"}};
    for (int k = 0; k < 70; ++k) files.push_back({"C:\\JolenStar\\many" + std::to_string(k) + ".cfg", "m"});
    ASSERT_TRUE(plat::CreateMissingFiles(files));
    EXPECT_EQ(ReadHost("kept.ini"), "mine");
    EXPECT_EQ(ReadHost("a.ini"), "a");
    EXPECT_EQ(ReadHost("many69.cfg"), "m");
    {
        const testsupport::FileSizeLimit full(5);
        EXPECT_FALSE(plat::CreateMissingFiles(
            std::vector<plat::NewFile>{{"C:\\JolenStar\\big.dat", "more than five"}, {"C:\\JolenStar\\b.ini", "b"}}));
    }
    EXPECT_FALSE(std::filesystem::exists(Host("big.dat")));
    EXPECT_EQ(ReadHost("b.ini"), "b");
    SetLastError(0);
    EXPECT_FALSE(plat::CreateMissingFiles(
        std::vector<plat::NewFile>{{"D:\\elsewhere.ini", "x"}, {"C:\\JolenStar\\c.ini", "c"}}));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(ReadHost("c.ini"), "c");
    // No temporary is left behind.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::ProgramFolder())) {
        if (entry.path().filename() != ".platform") ++entries;
    }
    EXPECT_EQ(entries, 74);
}

TEST(FileSystemTest, TheFirstReplaceInAFolderClearsTemporariesOfEndedProcesses) {
    testsupport::ChildProcess ended([](const testsupport::ChildProcess::Report&) { return true; });
    ended.Wait();
    const std::string own = ".~" + std::to_string(getpid()) + "-7.tmp";
    const std::string dead = ".~" + std::to_string(ended.Id()) + "-7.tmp";
    for (const std::string& name : {own, dead, std::string(".~x-7.tmp"), std::string(".~1-7.tmpx")}) WriteHost(name, "t");
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\a.ini", "new"));
    EXPECT_FALSE(std::filesystem::exists(Host(dead)));
    EXPECT_EQ(testsupport::CountHiddenFiles(testsupport::ProgramFolder()), 3);
    // A name of an ended process turning up later waits for the next run.
    WriteHost(dead, "t");
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\a.ini", "newer"));
    EXPECT_TRUE(std::filesystem::exists(Host(dead)));
}

// The process id is kept between writes; a forked copy knows its own and
// clears the folders its parent cleared already.
TEST(FileSystemTest, AForkedChildClearsTemporariesAgainUnderItsOwnId) {
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\a.ini", "parent"));
    testsupport::ChildProcess ended([](const testsupport::ChildProcess::Report&) { return true; });
    ended.Wait();
    const std::string dead = ".~" + std::to_string(ended.Id()) + "-7.tmp";
    WriteHost(dead, "t");
    testsupport::ChildProcess child([&](const testsupport::ChildProcess::Report& report) {
        const bool written = plat::ReplaceFileContents("C:\\JolenStar\\a.ini", "child");
        report(std::filesystem::exists(Host(dead)) ? 1 : 0);
        return written;
    });
    EXPECT_EQ(child.NextReport(), 0) << "the child cleared the ended process's temporary";
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(ReadHost("a.ini"), "child");
}

TEST(FileSystemTest, AReplaceSkipsTemporaryNamesLeftByAnEarlierRunWithTheSameProcessId) {
    // The names this process picks next, as a crashed run with its id left them.
    for (int serial = 0; serial < 40; ++serial) {
        WriteHost(".~" + std::to_string(getpid()) + "-" + std::to_string(serial) + ".tmp", "left");
    }
    WriteHost("a.ini", "first");
    for (const std::string content : {"second", "third"}) {
        ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\a.ini", content));
        EXPECT_EQ(ReadHost("a.ini"), content);
    }
}

TEST(FileSystemTest, FailedReplaceLeavesTheTargetAlone) {
    EXPECT_FALSE(plat::ReplaceFileContents("C:\\JolenStar\\Missing\\a.ini", "x"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    WriteHost("locked.ini", "kept");
    std::filesystem::permissions(Host("locked.ini"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_FALSE(plat::ReplaceFileContents("C:\\JolenStar\\locked.ini", "lost"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadHost("locked.ini"), "kept");

    std::filesystem::create_directories(Host("folder"));
    EXPECT_FALSE(plat::ReplaceFileContents("C:\\JolenStar\\folder", "x"));
    EXPECT_TRUE(std::filesystem::is_directory(Host("folder")));
}

// Once a folder is indexed its new files are known missing without a look
// on disk; files another process makes there later are still found, in any
// case of their names, and keep their read-only state.
TEST(FileSystemTest, WritesFindFilesAnotherProcessMadeAfterTheFolderWasIndexed) {
    WriteHost("Data/first.dat", "1");
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\Data\\second.dat", "2"));
    const std::filesystem::path plainPath = Host("Data/Plain.dat");
    const std::filesystem::path lockedPath = Host("Data/Locked.dat");
    testsupport::ChildProcess other([&](const testsupport::ChildProcess::Report&) {
        const int plain = ::open(plainPath.c_str(), O_WRONLY | O_CREAT, 0644);
        const int locked = ::open(lockedPath.c_str(), O_WRONLY | O_CREAT, 0444);
        const bool made = plain >= 0 && locked >= 0 && ::write(locked, "kept", 4) == 4;
        ::close(plain);
        ::close(locked);
        return made;
    });
    ASSERT_EQ(other.Wait(), 0);

    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\Data\\PLAIN.DAT", "replaced"));
    EXPECT_EQ(ReadHost("Data/Plain.dat"), "replaced");
    EXPECT_FALSE(plat::ReplaceFileContents("C:\\JolenStar\\Data\\locked.DAT", "lost"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CFile truncating;
    EXPECT_FALSE(truncating.Open("C:\\JolenStar\\Data\\LOCKED.dat", CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(ReadHost("Data/Locked.dat"), "kept");
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\Data\\third.dat", "3"));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Host("Data"))) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 5);
}

TEST(FileSystemTest, OverlongNamesFailWithTheirOwnError) {
    std::string longest = "C:\\JolenStar\\" + std::string(255, 'n');
    EXPECT_TRUE(plat::ReplaceFileContents(longest, "fits"));
    EXPECT_EQ(plat::ReadFileContents(longest), "fits");
    // 128 GBK characters are 256 bytes here but 384 bytes on disk.
    std::string wide = "C:\\JolenStar\\";
    for (int i = 0; i < 128; ++i) wide += "股";
    EXPECT_FALSE(plat::ReplaceFileContents(wide, "x"));
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_FALSE(plat::ReadFileContents(wide + "\\x"));
    EXPECT_FALSE(plat::PathExists(wide));
}

TEST(FileSystemTest, ReadFileContentsOfMissingOrUnreadableFiles) {
    EXPECT_FALSE(plat::ReadFileContents("C:\\JolenStar\\none.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    std::filesystem::create_directories(Host("dir"));
    EXPECT_FALSE(plat::ReadFileContents("C:\\JolenStar\\dir"));
    EXPECT_EQ(plat::ReadFileContents("C:\\JolenStar\\empty.txt").value_or("-"), "-");
    WriteHost("empty.txt", "");
    EXPECT_EQ(plat::ReadFileContents("C:\\JolenStar\\empty.txt").value_or("-"), "");
}

TEST(FileSystemTest, ExistenceCreationAndDeletionOfFolders) {
    EXPECT_TRUE(plat::CreateFolders("C:\\JolenStar\\a\\b\\c\\"));
    EXPECT_TRUE(std::filesystem::is_directory(Host("a/b/c")));
    EXPECT_TRUE(plat::PathExists("C:\\JolenStar\\A\\B\\"));
    WriteHost("a/b/c/file.txt", "x");
    EXPECT_TRUE(plat::PathExists("C:\\JolenStar\\a\\b\\c\\FILE.txt"));
    // A trailing separator names a folder only.
    EXPECT_FALSE(plat::PathExists("C:\\JolenStar\\a\\b\\c\\file.txt\\"));
    EXPECT_FALSE(plat::CreateFolders("C:\\JolenStar\\a\\b\\c\\file.txt\\d"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(plat::CreateFolders("D:\\x\\"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND) << "a path that names nothing";

    EXPECT_TRUE(plat::DeleteTree("C:\\JolenStar\\A"));
    EXPECT_FALSE(std::filesystem::exists(Host("a")));
    EXPECT_TRUE(plat::DeleteTree("C:\\JolenStar\\A"));
}

// A kept folder deleted behind the program's back is made again by the
// next file created in it; another folder is not.
TEST(FileSystemTest, AKeptFolderIsMadeAgainForTheNextFileCreatedInIt) {
    ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\kept\\inner\\"));
    ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\other\\"));
    plat::KeepFolder("C:\\JolenStar\\kept\\inner\\");
    std::filesystem::remove_all(Host("kept"));
    std::filesystem::remove_all(Host("other"));

    EXPECT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\kept\\inner\\a.ini", "a"));
    EXPECT_EQ(ReadHost("kept/inner/a.ini"), "a");
    std::filesystem::remove_all(Host("kept"));
    CFile file;
    EXPECT_TRUE(file.Open("C:\\JolenStar\\kept\\inner\\b.dat", CFile::modeCreate | CFile::modeWrite));
    file.Close();
    EXPECT_TRUE(std::filesystem::exists(Host("kept/inner/b.dat")));

    EXPECT_FALSE(plat::ReplaceFileContents("C:\\JolenStar\\other\\a.ini", "a"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(Host("other")));
}

TEST(FileSystemTest, CreationTimesAreKeptBesideTheFile) {
    WriteHost("block.def", "d");
    WriteHost("UsrblockInfo.dat", "b");
    ASSERT_TRUE(plat::SetCreationTime("C:\\JolenStar\\usrblockinfo.dat", 1'000'000'000));
    EXPECT_EQ(plat::GetCreationTime("C:\\JolenStar\\UsrblockInfo.dat"), 1'000'000'000);
    EXPECT_NE(plat::GetCreationTime("C:\\JolenStar\\block.def"), 1'000'000'000);
    EXPECT_FALSE(plat::GetCreationTime("C:\\JolenStar\\none.dat"));
    EXPECT_FALSE(plat::SetCreationTime("C:\\JolenStar\\none.dat", 5));

    // A safe replace keeps it, as an in-place write would.
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\UsrblockInfo.dat", "b2"));
    EXPECT_EQ(plat::GetCreationTime("C:\\JolenStar\\UsrblockInfo.dat"), 1'000'000'000);
    // A new file in its place is a new file.
    std::filesystem::remove(Host("UsrblockInfo.dat"));
    WriteHost("UsrblockInfo.dat", "new");
    EXPECT_NE(plat::GetCreationTime("C:\\JolenStar\\UsrblockInfo.dat"), 1'000'000'000);
}

TEST(FileSystemTest, UnsyncedWritesNestAndStillReplaceWholeFiles) {
    EXPECT_FALSE(plat::UnsyncedWrites::Active());
    {
        const plat::UnsyncedWrites outer;
        {
            const plat::UnsyncedWrites inner;
            ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\batch.dat", "first"));
        }
        EXPECT_TRUE(plat::UnsyncedWrites::Active());
        ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\batch.dat", "second"));
    }
    EXPECT_FALSE(plat::UnsyncedWrites::Active());
    EXPECT_EQ(ReadHost("batch.dat"), "second");
}

// A name from a file, a server or a packet becomes a path only when it
// names one entry of its folder: what a hostile one hides behind a zero
// byte, a control byte or a separator is refused.
TEST(FileSystemTest, OnlyBareFileNamesNameAnEntryOfAFolder) {
    const std::string hostile[] = {
        "", ".", "..", {"..\0", 3}, {"\0..", 3}, {"a\0b", 3}, {"\0", 1}, "..\\..\\..\\x.bmp", "../x", "a/b",
        "a\\b", "C:x", "x\ny", "x\ry", "\x1b[2J.txt", "a\tb", "a\x7f", "\x01",
    };
    for (const std::string& name : hostile) {
        EXPECT_FALSE(plat::IsBareFileName(CString(std::string_view(name)))) << testing::PrintToString(name);
    }
    // "乗" is 0x81 0x5C in GBK: its second byte is no folder separator.
    for (const std::string name : {"x.bmp", "600000.day", ".hidden", "...", "a b", "名字.txt", "\x81\x5C.txt"}) {
        EXPECT_TRUE(plat::IsBareFileName(CString(std::string_view(name)))) << name;
    }
}
