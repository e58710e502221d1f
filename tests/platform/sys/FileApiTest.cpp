/*
 * Checks the Win32-style file calls for moving, copying, deleting, attributes, folders, temporary
 * names and the per-thread last error. A test sets up and inspects files through WriteHost,
 * ReadHost and Host, which take paths relative to the program folder, while the calls under test
 * name the same files as C:\JolenStar\... in varying letter case. A failed call is followed at
 * once by GetLastError, because a later call may change the value. Steps within a test build on
 * each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/sys/FileApi.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/PathApi.h"
#include "tests/platform/sys/HostFileFixture.h"

using hostfixture::Host;
using hostfixture::ReadHost;
using hostfixture::WriteHost;

TEST(FileApiTest, MoveFileNeverReplacesAnExistingTarget) {
    WriteHost("Setting/Communication.ini", "new");
    WriteHost("Setting/Communication.iniBak", "old");
    // MoveFile has no way to overwrite: with the target present it must fail and leave both files
    // as they were, which the two ReadHost checks below confirm.
    EXPECT_FALSE(MoveFile("C:\\JolenStar\\Setting\\Communication.ini", "C:\\JolenStar\\Setting\\Communication.iniBak"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The target in another case is the same name on Windows.
    EXPECT_FALSE(MoveFile("C:\\JolenStar\\Setting\\Communication.ini", "C:\\JolenStar\\Setting\\COMMUNICATION.INIBAK"));
    EXPECT_EQ(ReadHost("Setting/Communication.iniBak"), "old");
    EXPECT_EQ(ReadHost("Setting/Communication.ini"), "new");

    // The two failures differ: a missing source file gives ERROR_FILE_NOT_FOUND, while a missing
    // folder on the target side gives ERROR_PATH_NOT_FOUND even though the source exists.
    EXPECT_FALSE(MoveFile("C:\\JolenStar\\Setting\\none.ini", "C:\\JolenStar\\Setting\\x.ini"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(MoveFile("C:\\JolenStar\\Setting\\Communication.ini", "C:\\JolenStar\\None\\x.ini"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // The source is found despite its lower-case spelling, and the new file takes its name exactly
    // as the target spells it.
    ASSERT_TRUE(MoveFile("C:\\JolenStar\\setting\\communication.ini", "C:\\JolenStar\\Setting\\moved.ini"));
    EXPECT_EQ(ReadHost("Setting/moved.ini"), "new");
    EXPECT_FALSE(std::filesystem::exists(Host("Setting/Communication.ini")));
    // Only the case of the name changes.
    ASSERT_TRUE(MoveFile("C:\\JolenStar\\Setting\\moved.ini", "C:\\JolenStar\\Setting\\MOVED.ini"));
    EXPECT_EQ(ReadHost("Setting/MOVED.ini"), "new");
    // This holds only where the host file system tells letter case apart; elsewhere the old
    // spelling would still find the renamed file.
    EXPECT_FALSE(std::filesystem::exists(Host("Setting/moved.ini")));
    // Folders move too.
    ASSERT_TRUE(MoveFile("C:\\JolenStar\\Setting", "C:\\JolenStar\\Setting2"));
    EXPECT_EQ(ReadHost("Setting2/MOVED.ini"), "new");
}

TEST(FileApiTest, CopyFileKeepsTheModificationTimeAndHonoursFailIfExists) {
    WriteHost("a.dat", "source");
    // Dating the source 400 days back makes a kept time distinct from the time of the copy.
    // Without it, a copy stamped with the current time could pass the comparison below.
    auto old = std::filesystem::last_write_time(Host("a.dat")) - std::chrono::hours(24 * 400);
    std::filesystem::last_write_time(Host("a.dat"), old);
    WriteHost("b.dat", "target");

    // B.DAT names the existing b.dat, so TRUE as the last argument refuses the copy. The code is
    // ERROR_FILE_EXISTS here, not the ERROR_ALREADY_EXISTS that MoveFile gives for a taken target.
    EXPECT_FALSE(CopyFile("C:\\JolenStar\\a.dat", "C:\\JolenStar\\B.DAT", TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadHost("b.dat"), "target");
    // With FALSE the contents are replaced, but the host file keeps its spelling: the next line
    // still reads it as b.dat.
    ASSERT_TRUE(CopyFile("C:\\JolenStar\\a.dat", "C:\\JolenStar\\B.DAT", FALSE));
    EXPECT_EQ(ReadHost("b.dat"), "source");
    ASSERT_TRUE(CopyFile("C:\\JolenStar\\A.dat", "C:\\JolenStar\\c.dat", TRUE));
    EXPECT_EQ(std::filesystem::last_write_time(Host("c.dat")), std::filesystem::last_write_time(Host("a.dat")));

    EXPECT_FALSE(CopyFile("C:\\JolenStar\\none.dat", "C:\\JolenStar\\d.dat", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(CopyFile("C:\\JolenStar\\a.dat", "C:\\JolenStar\\Missing\\d.dat", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(FileApiTest, ReadOnlyFilesResistDeletionUntilTheAttributeIsCleared) {
    WriteHost("ro.txt", "x");
    ASSERT_TRUE(SetFileAttributes("C:\\JolenStar\\RO.TXT", FILE_ATTRIBUTE_READONLY));
    // Only the read-only flag was set, yet the archive flag comes back with it, so callers should
    // test single bits rather than compare with FILE_ATTRIBUTE_READONLY.
    EXPECT_EQ(GetFileAttributes("C:\\JolenStar\\ro.txt"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(DeleteFile("C:\\JolenStar\\ro.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    WriteHost("other.txt", "y");
    // Read-only also protects against being overwritten: passing FALSE permits replacing an
    // existing target, but not a read-only one.
    EXPECT_FALSE(CopyFile("C:\\JolenStar\\other.txt", "C:\\JolenStar\\ro.txt", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // FILE_ATTRIBUTE_NORMAL clears the read-only state, and the file then reads back as ARCHIVE,
    // not as NORMAL.
    ASSERT_TRUE(SetFileAttributes("C:\\JolenStar\\ro.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes("C:\\JolenStar\\ro.txt"), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_TRUE(DeleteFile("C:\\JolenStar\\ro.txt"));
    EXPECT_EQ(GetFileAttributes("C:\\JolenStar\\ro.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFile("C:\\JolenStar\\ro.txt"));
}

TEST(FileApiTest, AttributesOfWhatIsNotThereSayWhy) {
    WriteHost("f.txt", "x");
    // Only a missing last name in an existing folder counts as a missing file. A missing folder, a
    // file used as a folder, a D: path and an empty path are all reported as ERROR_PATH_NOT_FOUND.
    const struct {
        const char* path;
        DWORD error;
    } cases[] = {
        {"C:\\JolenStar\\none.txt", ERROR_FILE_NOT_FOUND},
        {"C:\\JolenStar\\Missing\\none.txt", ERROR_PATH_NOT_FOUND},
        {"C:\\JolenStar\\f.txt\\x", ERROR_PATH_NOT_FOUND},
        {"D:\\none.txt", ERROR_PATH_NOT_FOUND},
        {"", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        // Four of the five rows expect the same code, so the value is reset first; otherwise one
        // left by the row before could pass for this one.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetFileAttributes(c.path), INVALID_FILE_ATTRIBUTES) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
}

TEST(FileApiTest, FoldersOneLevelAtATime) {
    // Folder a does not exist yet, and CreateDirectory makes just the last level, so it fails
    // instead of creating both.
    EXPECT_FALSE(CreateDirectory("C:\\JolenStar\\a\\b", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    ASSERT_TRUE(CreateDirectory("C:\\JolenStar\\a\\", nullptr));
    EXPECT_FALSE(CreateDirectory("C:\\JolenStar\\A", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(GetFileAttributes("C:\\JolenStar\\a\\"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(DeleteFile("C:\\JolenStar\\a"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // A folder with something in it is not removed, and RemoveDirectory refuses a file with
    // ERROR_DIRECTORY. The file has to be deleted first for the final removal to succeed.
    WriteHost("a/f.txt", "x");
    EXPECT_FALSE(RemoveDirectory("C:\\JolenStar\\a"));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(RemoveDirectory("C:\\JolenStar\\a\\f.txt"));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    ASSERT_TRUE(DeleteFile("C:\\JolenStar\\a\\f.txt"));
    EXPECT_TRUE(RemoveDirectory("C:\\JolenStar\\a"));
}

TEST(FileApiTest, TempFileNamesAreUniqueAndCreated) {
    char path[MAX_PATH];
    GetTempPath(MAX_PATH, path);
    char first[MAX_PATH];
    char second[MAX_PATH];
    // A number of 0 asks for a free name to be picked and its file created at once, which is why
    // the second call cannot get the same name.
    UINT a = GetTempFileName(path, "zelx", 0, first);
    UINT b = GetTempFileName(path, "zelx", 0, second);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(std::string(first), std::string(second));
    // rfind with position 0 matches only at the very start, so a result of 0 means the name begins
    // with this folder and prefix.
    EXPECT_EQ(std::string(first).rfind("C:\\JolenStar\\Temp\\zel", 0), 0u);
    EXPECT_EQ(GetFileAttributes(first), FILE_ATTRIBUTE_ARCHIVE);

    // A number other than 0 is used as given, in hexadecimal: 0x1A2B becomes ab1A2B.tmp and is
    // also the return value. No file is created, so its attributes are invalid.
    EXPECT_EQ(GetTempFileName("C:\\JolenStar\\Temp", "ab", 0x1A2B, first), 0x1A2Bu);
    EXPECT_STREQ(first, "C:\\JolenStar\\Temp\\ab1A2B.tmp");
    EXPECT_EQ(GetFileAttributes(first), INVALID_FILE_ATTRIBUTES);

    EXPECT_EQ(GetTempFileName("C:\\JolenStar\\Missing\\", "zel", 0, first), 0u);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // The folder alone is 13 + 250 = 263 characters, more than the MAX_PATH of 260 that the result
    // buffer holds, so the call must fail rather than write past the buffer.
    std::string deep = "C:\\JolenStar\\" + std::string(250, 'd');
    EXPECT_EQ(GetTempFileName(deep.c_str(), "zel", 7, first), 0u);
    EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
}

TEST(FileApiTest, LastErrorBelongsToTheCallingThread) {
    SetLastError(ERROR_MORE_DATA);
    // Joining before the last check matters: by then the other thread has set its own error, and a
    // value shared between threads would show up as ERROR_ACCESS_DENIED.
    std::thread([] {
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
        SetLastError(ERROR_ACCESS_DENIED);
    }).join();
    EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
}
