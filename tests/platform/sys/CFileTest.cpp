/*
 * Checks CFile against real files: a fixture places and reads back bytes on the host, while CFile
 * opens the same files under Windows-style paths that ignore case. Failures come out in two ways:
 * Open with an error object fills it and returns FALSE, while the constructor and the other
 * failing calls throw a CFileException pointer. The Thrown helper catches that pointer and hands
 * it over, to be examined and then released.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/sys/CFile.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/LastErrorApi.h"
#include "tests/platform/sys/HostFileFixture.h"

using hostfixture::Host;
using hostfixture::ReadHost;
using hostfixture::WriteHost;

namespace cfiletest {

// Runs body, expecting a CFileException; returns it (owned).
template <class Body>
std::unique_ptr<CFileException, void (*)(CFileException*)> Thrown(Body body) {
    // The exception has to be released through its own Delete, so the unique_ptr gets this as its
    // deleter.
    auto release = [](CFileException* e) { e->Delete(); };
    try {
        body();
    } catch (CFileException* e) {
        return {e, release};
    }
    // Null stands for no exception, which the callers rule out with ASSERT_TRUE before they read
    // the cause.
    return {nullptr, release};
}

}  // namespace cfiletest

TEST(CFileTest, OpenModesCreateTruncateOrKeepAsAsked) {
    WriteHost("data.bin", "0123456789");
    struct Case {
        UINT flags;
        const char* write;
        const char* after;
    };
    const Case cases[] = {
        {CFile::modeReadWrite | CFile::shareDenyNone, "ab", "ab23456789"},
        {CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, "cd", "cd23456789"},
        {CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, "ef", "ef"},
    };
    // The cases build on each other: each starts from the bytes the one before left, and only the
    // last, modeCreate without modeNoTruncate, empties the file.
    for (const Case& c : cases) {
        CFile file;
        ASSERT_TRUE(file.Open("C:\\JolenStar\\DATA.BIN", c.flags)) << c.flags;
        file.Write(c.write, 2);
        file.Close();
        EXPECT_EQ(ReadHost("data.bin"), c.after) << c.flags;
    }
    CFile created;
    ASSERT_TRUE(created.Open("C:\\JolenStar\\new.bin", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    EXPECT_EQ(created.GetLength(), 0u);
    EXPECT_EQ(created.GetFilePath(), "C:\\JolenStar\\new.bin");
    EXPECT_EQ(created.GetFileName(), "new.bin");
    EXPECT_EQ(created.GetFileTitle(), "new");
}

TEST(CFileTest, FailedOpensReportCauseAndSystemError) {
    WriteHost("ro.bin", "x");
    SetFileAttributes("C:\\JolenStar\\ro.bin", FILE_ATTRIBUTE_READONLY);
    std::filesystem::create_directories(Host("folder"));
    struct Case {
        const char* path;
        UINT flags;
        int cause;
        LONG osError;
    };
    // RO.bin has to find the existing ro.bin, or modeCreate would make a second file instead of
    // being denied. A file used as a folder, as in ro.bin\x, counts as a bad path, while opening a
    // folder itself is denied access.
    const Case cases[] = {
        {"C:\\JolenStar\\none.bin", CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
        {"C:\\JolenStar\\none\\a.bin", CFile::modeCreate | CFile::modeWrite, CFileException::badPath,
         ERROR_PATH_NOT_FOUND},
        {"C:\\JolenStar\\ro.bin", CFile::modeReadWrite, CFileException::accessDenied, ERROR_ACCESS_DENIED},
        {"C:\\JolenStar\\ro.bin", CFile::modeCreate, CFileException::accessDenied, ERROR_ACCESS_DENIED},
        {"C:\\JolenStar\\RO.bin", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite,
         CFileException::accessDenied, ERROR_ACCESS_DENIED},
        {"C:\\JolenStar\\FOLDER", CFile::modeReadWrite, CFileException::accessDenied, ERROR_ACCESS_DENIED},
        {"C:\\JolenStar\\ro.bin\\x", CFile::modeRead, CFileException::badPath, ERROR_PATH_NOT_FOUND},
        {"C:\\JolenStar\\folder", CFile::modeRead, CFileException::accessDenied, ERROR_ACCESS_DENIED},
        {"D:\\a.bin", CFile::modeRead, CFileException::badPath, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path, c.flags, &error)) << c.path;
        EXPECT_EQ(error.m_cause, c.cause) << c.path;
        EXPECT_EQ(error.m_lOsError, c.osError) << c.path;
        // The name is reported just as the caller spelled it, and a failed open must leave no
        // handle behind.
        EXPECT_EQ(error.m_strFileName, c.path);
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    }
    CFile readOnly("C:\\JolenStar\\ro.bin", CFile::modeRead);
    EXPECT_EQ(readOnly.GetLength(), 1u);

    auto thrown = cfiletest::Thrown([] { CFile file("C:\\JolenStar\\none.bin", CFile::modeRead); });
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->m_cause, CFileException::fileNotFound);
    EXPECT_EQ(thrown->m_strFileName, "C:\\JolenStar\\none.bin");
}

// The exact name is opened first; other cases of it are looked up in the
// folder, which may have changed behind the platform's back in between.
TEST(CFileTest, OpensFollowNamesChangedBehindOurBack) {
    auto contents = [] {
        CFile file("C:\\JolenStar\\行情\\Bars.DAT", CFile::modeRead | CFile::shareDenyNone);
        std::string bytes(16, '\0');
        bytes.resize(file.Read(bytes.data(), 16));
        return bytes;
    };
    WriteHost(u8"行情/bars.dat", "lower");
    EXPECT_EQ(contents(), "lower");
    // The host now holds two names that differ only in case, and the exact spelling has to win.
    WriteHost(u8"行情/Bars.DAT", "exact");
    EXPECT_EQ(contents(), "exact");
    std::filesystem::remove(Host(u8"行情/Bars.DAT"));
    // The requested spelling no longer exists, so the lookup must read the folder afresh to find
    // BARS.dat; a remembered bars.dat or Bars.DAT would fail.
    std::filesystem::rename(Host(u8"行情/bars.dat"), Host(u8"行情/BARS.dat"));
    EXPECT_EQ(contents(), "lower");

    // Creating must also settle on the existing BARS.dat: the three bytes turn lower into LOWer,
    // and no second file appears.
    CFile kept("C:\\JolenStar\\行情\\bars.dat", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    kept.Write("LOW", 3);
    kept.Close();
    EXPECT_EQ(ReadHost(u8"行情/BARS.dat"), "LOWer");
    EXPECT_FALSE(std::filesystem::exists(Host(u8"行情/bars.dat")));
}

TEST(CFileTest, ReadWriteSeekAndLength) {
    CFile file("C:\\JolenStar\\f.bin", CFile::modeCreate | CFile::modeReadWrite);
    file.Write("abcdef", 6);
    EXPECT_EQ(file.GetPosition(), 6u);
    // Two before the end of six bytes is 4, so the next read gets two bytes and the one after it
    // zero, without an exception.
    EXPECT_EQ(file.Seek(-2, CFile::end), 4u);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 2u);
    EXPECT_STREQ(buffer, "ef");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);

    auto badSeek = cfiletest::Thrown([&] { file.Seek(-1, CFile::begin); });
    ASSERT_TRUE(badSeek);
    EXPECT_EQ(badSeek->m_cause, CFileException::badSeek);
    EXPECT_EQ(file.GetPosition(), 6u);

    // Cutting the file below the position pulls the position back, here from 6 to 3, and then to 0
    // below, so that z lands at the start.
    file.SetLength(3);
    EXPECT_EQ(file.GetLength(), 3u);
    EXPECT_EQ(file.GetPosition(), 3u);
    file.SetLength(0);
    file.Write("z", 1);
    file.Close();
    EXPECT_EQ(ReadHost("f.bin"), "z");

    auto closed = cfiletest::Thrown([&] { file.Read(buffer, 1); });
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->m_cause, CFileException::invalidFile);
    CFile readOnly("C:\\JolenStar\\f.bin", CFile::modeRead);
    auto denied = cfiletest::Thrown([&] { readOnly.Write("x", 1); });
    ASSERT_TRUE(denied);
    EXPECT_EQ(denied->m_cause, CFileException::accessDenied);
}

// Reads and writes go to the file's own position, whatever came before
// them, and a write past the end leaves a hole of zeros.
TEST(CFileTest, MixedSeeksReadsAndWritesKeepTheirPosition) {
    CFile file("C:\\JolenStar\\mixed.bin", CFile::modeCreate | CFile::modeReadWrite);
    file.Write("0123456789", 10);
    // Position 10 less 6 is 4. Reading 45 moves to 6, writing ab covers 6 and 7, and the next read
    // starts at 8.
    EXPECT_EQ(file.Seek(-6, CFile::current), 4u);
    char two[3] = {};
    EXPECT_EQ(file.Read(two, 2), 2u);
    EXPECT_STREQ(two, "45");
    file.Write("ab", 2);
    EXPECT_EQ(file.GetPosition(), 8u);
    EXPECT_EQ(file.Read(two, 2), 2u);
    EXPECT_STREQ(two, "89");
    // Seeking past the end is allowed: the write at 12 makes the length 13, with zeros at 10 and
    // 11.
    EXPECT_EQ(file.Seek(2, CFile::end), 12u);
    file.Write("Z", 1);
    EXPECT_EQ(file.GetLength(), 13u);
    auto badSeek = cfiletest::Thrown([&] { file.Seek(-14, CFile::current); });
    ASSERT_TRUE(badSeek);
    EXPECT_EQ(badSeek->m_cause, CFileException::badSeek);
    EXPECT_EQ(file.GetPosition(), 13u);

    // Another opening of the file has a position of its own.
    CFile other("C:\\JolenStar\\mixed.bin", CFile::modeRead | CFile::shareDenyNone);
    other.Seek(4, CFile::begin);
    EXPECT_EQ(file.Seek(0, CFile::begin), 0u);
    char all[16] = {};
    // The bytes ab are visible here although file is still open, so writes must not wait in a
    // private buffer until Close.
    EXPECT_EQ(other.Read(all, 4), 4u);
    EXPECT_STREQ(all, "45ab");
    file.Close();
    EXPECT_EQ(ReadHost("mixed.bin"), std::string("012345ab89\0\0Z", 13));
}

TEST(CFileTest, StatusReportsAndSetsTimesSizeAndAttributes) {
    WriteHost("Setting/tips.txt", "12345");
    CFileStatus status;
    EXPECT_FALSE(CFile::GetStatus("C:\\JolenStar\\Setting\\none.txt", status));
    ASSERT_TRUE(CFile::GetStatus("c:\\jolenstar\\setting\\TIPS.TXT", status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_EQ(status.m_attribute, CFile::archive);
    // The folder prefix comes back in its fixed spelling, but the rest keeps the caller's case and
    // not the stored Setting/tips.txt.
    EXPECT_STREQ(status.m_szFullName, "C:\\JolenStar\\setting\\TIPS.TXT");
    std::int64_t modified = status.m_mtime;

    // Only the creation time and the attributes change; the modified time goes back as it was read
    // and must survive.
    status.m_ctime = 946684800;  // 2000-01-01
    status.m_attribute |= CFile::readOnly;
    CFile::SetStatus("C:\\JolenStar\\Setting\\tips.txt", status);
    CFileStatus after;
    ASSERT_TRUE(CFile::GetStatus("C:\\JolenStar\\Setting\\tips.txt", after));
    EXPECT_EQ(after.m_ctime, 946684800);
    EXPECT_EQ(after.m_mtime, modified);
    EXPECT_EQ(after.m_attribute, CFile::archive | CFile::readOnly);

    after.m_mtime = 1'000'000'000;
    after.m_attribute = CFile::archive;
    // The file is read-only at this point, so SetStatus must be able to change its times and clear
    // that attribute again.
    CFile::SetStatus("C:\\JolenStar\\Setting\\tips.txt", after);
    ASSERT_TRUE(CFile::GetStatus("C:\\JolenStar\\Setting\\tips.txt", status));
    EXPECT_EQ(status.m_mtime, 1'000'000'000);
    EXPECT_EQ(status.m_ctime, 946684800);
    EXPECT_EQ(status.m_attribute, CFile::archive);

    auto missing = cfiletest::Thrown([&] { CFile::SetStatus("C:\\JolenStar\\none.txt", status); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->m_cause, CFileException::fileNotFound);
}

TEST(CFileTest, RenameAndRemoveThrowOnFailure) {
    WriteHost("a.qte", "a");
    WriteHost("b.qte", "b");
    auto exists = cfiletest::Thrown([] { CFile::Rename("C:\\JolenStar\\a.qte", "C:\\JolenStar\\b.qte"); });
    ASSERT_TRUE(exists);
    // An existing target is refused, not replaced, and a.qte stays in place for the next rename.
    EXPECT_EQ(exists->m_lOsError, static_cast<LONG>(ERROR_ALREADY_EXISTS));
    CFile::Rename("C:\\JolenStar\\a.qte", "C:\\JolenStar\\c.qte");
    EXPECT_EQ(ReadHost("c.qte"), "a");
    CFile::Remove("C:\\JolenStar\\c.qte");
    auto missing = cfiletest::Thrown([] { CFile::Remove("C:\\JolenStar\\c.qte"); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->m_cause, CFileException::fileNotFound);
}
