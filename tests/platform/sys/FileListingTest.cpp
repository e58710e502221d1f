/*
 * Checks how folder contents are listed, at three levels: the wildcard matcher alone, the
 * FindFirstFile, FindNextFile and FindClose calls, and the CFileFind class. Host files are created
 * first, then searched for through C:\JolenStar\... patterns, and the names are compared as whole
 * ordered lists, so a wrong order fails as well as a wrong entry. The two ways of searching end
 * differently: FindNextFile fails once the entries are used up, while CFileFind already returns
 * FALSE when it loads the last one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sys/CFileFind.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FindFileApi.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/detail/FileListing.h"
#include "tests/platform/sys/HostFileFixture.h"

using hostfixture::WriteHost;

namespace filelistingtest {

// Gathers the names a pattern finds, in listing order. An empty result means the search could not
// start, be it for no match or a missing folder.
std::vector<std::string> FindAll(const char* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATA data;
    HANDLE search = FindFirstFile(pattern, &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    // FindFirstFile has already filled data with the first entry, so the name is stored before the
    // next one is asked for.
    do {
        names.push_back(data.cFileName);
    } while (FindNextFile(search, &data));
    // A loop that ended for another reason than running out of entries would show here. The error
    // is read before FindClose so that call cannot disturb it.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    return names;
}

}  // namespace filelistingtest

TEST(FileListingTest, WildcardsMatchAsWindowsDoes) {
    struct Case {
        const char* wildcard;
        const char* name;
        bool matches;
    };
    // "*.*" also takes names without a dot, while "*." takes only those. A "?" stands for one
    // whole character, even a Chinese one of several bytes. For "a*b*c" the name must end at the
    // c, so aXbYcZ fails on its last letter.
    const Case cases[] = {
        {"*.*", "noext", true},        {"*.*", "a.b.c", true},       {"*.", "noext", true},
        {"*.", "a.txt", false},        {"*.int", "SH.INT", true},    {"*.int", "a.int.bak", false},
        {"?.blk", "a.blk", true},      {"?.blk", "ab.blk", false},   {"?.blk", "股.blk", true},
        {"a*b*c", "aXbYbZc", true},    {"a*b*c", "aXbYcZ", false},   {"*", "", true},
        {"Day*", "dAY20240101", true}, {"股*", "股票.txt", true},    {"x", "股", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::detail::FileListing::Matches(c.wildcard, c.name), c.matches) << c.wildcard << " " << c.name;
}

TEST(FileListingTest, FindFirstFileListsDotsThenNamesWithoutCase) {
    WriteHost("Block/b.blk", "12");
    WriteHost("Block/A.blk", "1");
    WriteHost("Block/c.BLK", "123");
    WriteHost("Block/notes.txt", "");
    WriteHost("Block/Sub/x.blk", "");
    WriteHost("Block/.hidden.blk", "");
    WriteHost(u8"Block/上海.blk", "");

    // The dot entries come first, then the names sorted without regard to case: notes.txt stands
    // before Sub, although a capital S has the lower byte value. The host's .hidden.blk is left
    // out, and x.blk is not listed because the search stays in one folder.
    EXPECT_EQ(filelistingtest::FindAll("C:\\JolenStar\\block\\*.*"),
              (std::vector<std::string>{".", "..", "A.blk", "b.blk", "c.BLK", "notes.txt", "Sub", "上海.blk"}));
    EXPECT_EQ(filelistingtest::FindAll("C:\\JolenStar\\Block\\*.blk"),
              (std::vector<std::string>{"A.blk", "b.blk", "c.BLK", "上海.blk"}));

    WIN32_FIND_DATA data;
    // A pattern without wildcards looks up a single file, and the entry carries the spelling on
    // disk, not the one asked for.
    HANDLE search = FindFirstFile("C:\\JolenStar\\Block\\C.blk", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "c.BLK");
    EXPECT_EQ(data.nFileSizeLow, 3u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
    FindClose(search);

    // An existing folder with no match and a missing folder give different errors, so a caller can
    // tell them apart.
    EXPECT_EQ(FindFirstFile("C:\\JolenStar\\Block\\*.zip", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFile("C:\\JolenStar\\Missing\\*.*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A value that is not an open search must be refused with an error by both calls.
    EXPECT_FALSE(FindNextFile(HANDLE(0x7FFFFFF0u), &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindClose(HANDLE(0x7FFFFFF0u)));
}

TEST(FileListingTest, CFileFindReportsTheLastEntryWithFalse) {
    WriteHost("Setting/a.cfg", "abc");
    WriteHost("Setting/Sub/b.cfg", "");
    CFileFind finder;
    std::vector<std::string> seen;
    BOOL more = finder.FindFile("C:\\JolenStar\\setting\\*.*");
    ASSERT_TRUE(more);
    while (more) {
        // The entry is read after this call even when it returns FALSE, since that only says no
        // more follow. Stopping at once on FALSE would lose Sub, the last entry here.
        more = finder.FindNextFile();
        if (finder.IsDots()) continue;
        // The path is built from the folder as the pattern spelled it, so it says setting although
        // the folder on disk is Setting.
        seen.push_back(std::string(finder.GetFilePath().GetString()) + (finder.IsDirectory() ? "/" : ""));
        if (!finder.IsDirectory()) {
            EXPECT_EQ(finder.GetLength(), 3u);
            EXPECT_EQ(finder.GetFileTitle(), "a");
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"C:\\JolenStar\\setting\\a.cfg", "C:\\JolenStar\\setting\\Sub/"}));
    EXPECT_FALSE(finder.FindFile("C:\\JolenStar\\setting\\*.none"));
}

// CFileFind lists names and kinds only: a link counts as what it leads to
// (a dangling one is left out), and a length or read-only state is the
// file's when asked for.
TEST(FileListingTest, CFileFindTakesKindsFromTheListingAndLooksAtAFileWhenAsked) {
    using hostfixture::Host;
    WriteHost("Info/a.idx", "12");
    WriteHost("Info/Sub/b.idx", "");
    std::filesystem::create_directory_symlink(Host("Info/Sub"), Host("Info/ToSub"));
    std::filesystem::create_symlink(Host("Info/a.idx"), Host("Info/ToA.idx"));
    // The target gone.idx is never created, which makes this link dangle.
    std::filesystem::create_symlink(Host("Info/gone.idx"), Host("Info/Dangling.idx"));
    CFileFind finder;
    BOOL more = finder.FindFile("C:\\JolenStar\\INFO\\*.*");
    ASSERT_TRUE(more);
    std::vector<std::string> seen;
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots()) continue;
        seen.push_back(std::string(finder.GetFileName().GetString()) + (finder.IsDirectory() ? "/" : ""));
        if (finder.GetFileName() == "a.idx") {
            // The file grows from 2 to 5 bytes after the search began, so a length of 5 shows that
            // it is looked up on request and not remembered from the listing. The same goes for
            // the write permission taken away next.
            WriteHost("Info/a.idx", "12345");
            std::filesystem::permissions(Host("Info/a.idx"), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
            EXPECT_EQ(finder.GetLength(), 5u);
            EXPECT_TRUE(finder.IsReadOnly());
        }
        // Folders report a length of 0, and so does the link ToSub, which counts as a folder.
        if (finder.IsDirectory()) {
            EXPECT_EQ(finder.GetLength(), 0u);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a.idx", "Sub/", "ToA.idx", "ToSub/"}));
    std::filesystem::remove(Host("Info/a.idx"));
    EXPECT_EQ(finder.GetLength(), 0u) << "a file gone since the listing has no length";
}
