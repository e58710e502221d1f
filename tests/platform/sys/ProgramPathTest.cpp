/*
 * Checks how Windows-style paths are resolved: parsing to a full path, the current directory, the
 * buffer-filling calls for full, module and temp paths, and splitting a path into parts. The
 * expected strings assume a program folder of C:\JolenStar that is also the current directory.
 * That directory is state shared between calls, so a test that moves it has to move it back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/sys/LastErrorApi.h"
#include "platform/sys/PathApi.h"
#include "platform/sys/ProgramPath.h"
#include "tests/platform/sys/HostFileFixture.h"

TEST(ProgramPathTest, FullPathsAreNormalisedAsWindowsDoes) {
    struct Case {
        const char* path;
        const char* full;
    };
    // An absolute C: path outside the program folder is placed inside it, and ".." cannot climb
    // above it. Z: paths stay as they are, while D: and network paths parse to an empty path. A
    // trailing separator is kept, except on the program folder itself.
    const Case cases[] = {
        {"C:\\JolenStar\\Setting\\a.ini", "C:\\JolenStar\\Setting\\a.ini"},
        {"c:/jolenstar/Setting/", "C:\\JolenStar\\Setting\\"},
        {"C:\\Setting\\a.ini", "C:\\JolenStar\\Setting\\a.ini"},
        {"C:\\JolenStar\\a\\.\\b\\..\\c", "C:\\JolenStar\\a\\c"},
        {"C:\\JolenStar\\..\\..\\x", "C:\\JolenStar\\x"},
        {"C:\\JolenStar\\\\a\\\\", "C:\\JolenStar\\a\\"},
        {"C:\\JolenStar\\", "C:\\JolenStar"},
        {"Setting\\a.ini", "C:\\JolenStar\\Setting\\a.ini"},
        {"\\Setting", "C:\\JolenStar\\Setting"},
        {"Z:\\tmp\\x", "Z:\\tmp\\x"},
        {"z:\\", "Z:\\"},
        {"D:\\x", ""},
        {"\\\\server\\share", ""},
        {"", ""},
        // The second byte of 0x815C is "\": not a separator.
        {"C:\\JolenStar\\\x81\\\\x", "C:\\JolenStar\\\x81\\\\x"},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::ProgramPath::Parse(c.path).ToString(), c.full) << c.path;
}

TEST(ProgramPathTest, RelativePathsFollowTheCurrentDirectory) {
    std::filesystem::create_directories(hostfixture::Host("Setting"));
    char buffer[MAX_PATH];
    ASSERT_EQ(GetCurrentDirectory(MAX_PATH, buffer), std::strlen("C:\\JolenStar"));
    EXPECT_STREQ(buffer, "C:\\JolenStar");

    EXPECT_FALSE(SetCurrentDirectory("C:\\JolenStar\\Missing"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The folder was created as "Setting", so entering it as "setting" shows that lookup ignores
    // case. The caller's spelling is kept, as the a.ini result below shows.
    ASSERT_TRUE(SetCurrentDirectory("setting"));
    EXPECT_EQ(plat::ProgramPath::Parse("..\\x.ini").ToString(), "C:\\JolenStar\\x.ini");
    EXPECT_EQ(plat::ProgramPath::Parse("a.ini").ToString(), "C:\\JolenStar\\setting\\a.ini");
    // Relative names in the other tests resolve against C:\JolenStar, so the directory must not
    // stay in the subfolder.
    ASSERT_TRUE(SetCurrentDirectory("C:\\JolenStar"));
}

TEST(ProgramPathTest, BufferFunctionsReportTheSizeTheyNeed) {
    char buffer[MAX_PATH];
    char small[8] = "unused";
    // On a short buffer the result counts the terminating zero (21 here), on success it does not
    // (20). The buffer is left untouched.
    EXPECT_EQ(GetFullPathName("a\\b.txt", sizeof small, small, nullptr), std::strlen("C:\\JolenStar\\a\\b.txt") + 1);
    EXPECT_STREQ(small, "unused");

    LPTSTR filePart = nullptr;
    ASSERT_EQ(GetFullPathName("a/b.txt", MAX_PATH, buffer, &filePart), std::strlen("C:\\JolenStar\\a\\b.txt"));
    EXPECT_STREQ(filePart, "b.txt");
    GetFullPathName("a\\", MAX_PATH, buffer, &filePart);
    EXPECT_EQ(filePart, nullptr);
    // A known value goes in first, to show that a call without a buffer does not write the file
    // part.
    filePart = small;
    EXPECT_EQ(GetFullPathName("a\\b.txt", MAX_PATH, nullptr, &filePart), std::strlen("C:\\JolenStar\\a\\b.txt") + 1);
    EXPECT_EQ(filePart, small);

    ASSERT_EQ(GetModuleFileName(HMODULE(), buffer, MAX_PATH), std::strlen("C:\\JolenStar\\JolenStar.exe"));
    EXPECT_STREQ(buffer, "C:\\JolenStar\\JolenStar.exe");
    // Unlike GetFullPathName, this call truncates: seven characters and a zero fill the eight
    // bytes, and the result equals the buffer size.
    EXPECT_EQ(GetModuleFileName(HMODULE(), small, sizeof small), sizeof small);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_STREQ(small, "C:\\Jole");

    ASSERT_EQ(GetTempPath(MAX_PATH, buffer), std::strlen("C:\\JolenStar\\Temp\\"));
    EXPECT_STREQ(buffer, "C:\\JolenStar\\Temp\\");
    EXPECT_TRUE(std::filesystem::is_directory(hostfixture::Host("Temp")));
}

TEST(ProgramPathTest, SplitPathCutsAtTheLastSeparatorAndDot) {
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* fname;
        const char* ext;
    };
    const Case cases[] = {
        {"C:\\JolenStar\\JolenStar.exe", "C:", "\\JolenStar\\", "JolenStar", ".exe"},
        {"C:\\data\\a:b?.txt", "C:", "\\data\\", "a:b?", ".txt"},
        {"dir/sub.d/name", "", "dir/sub.d/", "name", ""},
        {"a.b.c", "", "", "a.b", ".c"},
        {"C:", "C:", "", "", ""},
        {"\\x\x81\\y.txt", "", "\\", "x\x81\\y", ".txt"},
    };
    for (const Case& c : cases) {
        // Windows defines _MAX_FNAME as 256, which leaves 255 bytes for the name and one for the
        // zero.
        char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _splitpath(c.path, drive, dir, fname, ext);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(fname, c.fname) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
}

TEST(ProgramPathTest, SplitPathCutsOverlongPartsAtACharacter) {
    // After 254 letters one byte is still free, but the next character takes two (B9 C9). Half of
    // it must not be stored, so the name ends at 254.
    std::string name = "\\" + std::string(254, 'a') + "\xB9\xC9" + "zz.txt";
    char fname[_MAX_FNAME];
    _splitpath(name.c_str(), nullptr, nullptr, fname, nullptr);
    EXPECT_EQ(std::string(fname), std::string(254, 'a'));
}
