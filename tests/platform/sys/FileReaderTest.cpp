/*
 * Checks plat::FileReader, which opens a file by its program path and reads it by offset without
 * keeping a read position for the caller. Open returns false and sets the last error on failure;
 * Length and the read calls return an empty optional when they cannot work, which is distinct from
 * the 0 that means nothing lies at that offset. One reader is opened again and again, so the tests
 * also cover what an earlier open leaves behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/sys/FileReader.h"
#include "platform/sys/LastErrorApi.h"
#include "tests/platform/sys/HostFileFixture.h"

using hostfixture::WriteHost;

TEST(FileReaderTest, OpensProgramPathsInAnyLetterCaseOrSaysWhyNot) {
    WriteHost("Data/Bars.bin", "0123456789");
    plat::FileReader file;
    ASSERT_TRUE(file.Open("C:\\JolenStar\\DATA\\bars.BIN"));
    EXPECT_EQ(file.Length(), 10u);

    const struct {
        const char* path;
        DWORD error;
    } failures[] = {
        {"C:\\JolenStar\\Data\\none.bin", ERROR_FILE_NOT_FOUND},
        {"C:\\JolenStar\\none\\bars.bin", ERROR_PATH_NOT_FOUND},
        {"", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : failures) {
        // Two rows expect the same code, so a value left from the row before must not count.
        SetLastError(0);
        EXPECT_FALSE(file.Open(c.path)) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    // A failed open leaves the reader closed.
    char byte = 0;
    // The reader had Bars.bin open before the failures. Had a failed Open kept that file, this
    // would return one byte instead of nothing.
    EXPECT_EQ(file.ReadAt(0, &byte, 1), std::nullopt);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(FileReaderTest, AFolderOpensButCannotBeMeasuredOrRead) {
    std::filesystem::create_directories(hostfixture::Host("folder"));
    plat::FileReader file;
    // Success here does not prove that the path is a file; callers have to check the results of
    // Length and the reads as well.
    ASSERT_TRUE(file.Open("C:\\JolenStar\\folder"));
    char bytes[4];
    EXPECT_EQ(file.Length(), std::nullopt);
    EXPECT_EQ(file.ReadAt(0, bytes, sizeof bytes), std::nullopt);
    EXPECT_EQ(file.ReadFront(bytes, 2, bytes + 2, 2), std::nullopt);
}

TEST(FileReaderTest, ReadsRangesAndTheFrontIntoTwoBuffers) {
    WriteHost("data.bin", "0123456789");
    plat::FileReader file;
    ASSERT_TRUE(file.Open("C:\\JolenStar\\data.bin"));
    std::string bytes(8, '.');
    // Reading 4 bytes at 3 gives 3456. Reading at 8 finds only 89, so it returns 2 and leaves the
    // last two dots. Offset 20 lies past the end: it returns 0 and does not touch the buffer.
    EXPECT_EQ(file.ReadAt(3, bytes.data(), 4), 4u);
    EXPECT_EQ(file.ReadAt(8, bytes.data() + 4, 4), 2u);
    EXPECT_EQ(file.ReadAt(20, bytes.data(), 4), 0u);
    EXPECT_EQ(bytes, "345689..");

    // The file fits both buffers, ends in the second, or goes on past them.
    const struct {
        std::size_t first;
        std::size_t second;
        std::size_t read;
        // Both buffers after the read, joined by a bar, with dots for bytes never written. With
        // sizes 4 and 8, the ten bytes fill 0123 and then 456789, leaving two dots. With 3 and 4,
        // only 7 bytes fit and the rest of the file is left out.
        const char* into;
    } cases[] = {
        {4, 8, 10, "0123|456789.."},
        {0, 12, 10, "|0123456789.."},
        {12, 2, 10, "0123456789..|.."},
        {3, 4, 7, "012|3456"},
    };
    for (const auto& c : cases) {
        std::string first(c.first, '.');
        std::string second(c.second, '.');
        EXPECT_EQ(file.ReadFront(first.data(), c.first, second.data(), c.second), c.read) << c.into;
        EXPECT_EQ(first + "|" + second, c.into);
    }
}

// The literal form of a folder is kept between opens: it must follow the
// program folder when that moves, and names that change the folder or sit
// where the program folder's own name may stand must not reuse it.
TEST(FileReaderTest, OpensFilesOfOneFolderInTurnWherePathsLead) {
    WriteHost("Data/a.bin", "a");
    WriteHost("Data/b.bin", "bb");
    WriteHost("c.bin", "ccc");
    const struct {
        std::string path;
        // The three files have lengths 1, 2 and 3, so the length alone tells which one was opened.
        std::uint64_t length;
    } reads[] = {
        {"C:\\JolenStar\\Data\\a.bin", 1},
        {"C:\\JolenStar\\Data\\b.bin", 2},
        {"C:\\JolenStar\\Data\\A.BIN", 1},
        {"C:\\JolenStar\\Data\\..\\c.bin", 3},
        {"C:\\Data\\b.bin", 2},
        {"C:\\c.bin", 3},
        {"C:\\JolenStar\\c.bin", 3},
        {"C:\\JolenStar\\Data\\.\\a.bin", 1},
        {"Z:" + hostfixture::Host("Data/b.bin").string(), 2},
    };
    plat::FileReader file;
    for (const auto& read : reads) {
        ASSERT_TRUE(file.Open(read.path)) << read.path;
        EXPECT_EQ(file.Length(), read.length) << read.path;
    }

    // Opening from the old place first makes sure the folder is already remembered when the
    // program folder changes below.
    ASSERT_TRUE(file.Open("C:\\JolenStar\\Data\\a.bin"));
    const std::filesystem::path moved = hostfixture::Host("moved");
    WriteHost("moved/Data/a.bin", "moved");
    const std::string home = testsupport::ProgramFolder().string();
    setenv("JOLENSTAR_HOME", moved.c_str(), 1);
    // The results are stored and the variable is restored before anything is asserted, because a
    // failing ASSERT leaves the test at once and later tests would run with the wrong program
    // folder.
    const bool opened = file.Open("C:\\JolenStar\\Data\\a.bin");
    const std::optional<std::uint64_t> length = file.Length();
    setenv("JOLENSTAR_HOME", home.c_str(), 1);
    ASSERT_TRUE(opened);
    // The file in the new place holds the 5 bytes of "moved"; a length of 1 would mean the old
    // folder was still in use.
    EXPECT_EQ(length, 5u);
}
