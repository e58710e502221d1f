#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "disk/files/FileJournal.h"
#include "platform/sys/CFile.h"
#include "tests/disk/DiskFixtures.h"

namespace disktest {
namespace file_journal_test {

const CString kPath = "C:\\JolenStar\\journal.dat";
constexpr UINT kOpenMode = CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary;

// A file whose process dies after a number of writes and length changes:
// from then on every one of them fails.
class DyingFile : public CFile {
public:
    explicit DyingFile(int stepsLeft) : stepsLeft_(stepsLeft) {}
    void Write(const void* buffer, UINT count) override {
        Step();
        CFile::Write(buffer, count);
    }
    void SetLength(ULONGLONG length) override {
        Step();
        CFile::SetLength(length);
    }

private:
    void Step() {
        if (stepsLeft_-- <= 0) ThrowErrno(EIO);
    }
    int stepsLeft_;
};

const std::string kBefore = "0123456789abcdef";
const std::string kAfter = "XY23456789abcdef++";

// Commits an overwrite at the start and an append (the steps: the append,
// the journal, the overwrite, the cut); true when the commit returned.
bool CommitDying(int stepsLeft) {
    EXPECT_TRUE(plat::ReplaceFileContents(kPath.str(), kBefore));
    DyingFile file(stepsLeft);
    EXPECT_TRUE(file.Open(kPath, kOpenMode));
    FileJournal journal;
    journal.Write(0, "XY", 2);
    journal.Write(16, "++", 2);
    try {
        journal.Commit(file);
        return true;
    } catch (CFileException* error) {
        error->Delete();
        return false;
    }
}

std::string Recovered() {
    CFile file;
    EXPECT_TRUE(file.Open(kPath, kOpenMode));
    FileJournal::Recover(file);
    file.Close();
    return ReadProgramFile(kPath);
}

TEST(FileJournalTest, ADeathAtAnyStepLeavesTheOldOrTheNewFile) {
    for (int stepsLeft = 0; stepsLeft <= 4; ++stepsLeft) {
        SCOPED_TRACE(stepsLeft);
        EXPECT_EQ(CommitDying(stepsLeft), stepsLeft == 4);
        const std::string file = Recovered();
        if (stepsLeft < 2) {
            // Before the journal is whole nothing the file held changed;
            // the appended bytes lie past its old end.
            EXPECT_TRUE(file == kBefore || file == kBefore + "++") << file;
        } else {
            EXPECT_EQ(file, kAfter);
        }
    }
}

TEST(FileJournalTest, AJournalThatDoesNotCheckOutIsLeftAlone) {
    CommitDying(2);
    std::string left = ReadProgramFile(kPath);
    left[left.size() - 40] ^= 1;  // a byte of the journal's entries
    ASSERT_TRUE(plat::ReplaceFileContents(kPath.str(), left));
    EXPECT_EQ(Recovered(), left);
    EXPECT_EQ(left.substr(0, 2), "01");
}

// Counts the writes that reach the file.
class CountingFile : public CFile {
public:
    void Write(const void* buffer, UINT count) override {
        ++writes;
        CFile::Write(buffer, count);
    }
    int writes = 0;
};

TEST(FileJournalTest, AppendsThatFollowOnOneAnotherGoOutInOneWrite) {
    ASSERT_TRUE(plat::ReplaceFileContents(kPath.str(), kBefore));
    CountingFile file;
    ASSERT_TRUE(file.Open(kPath, kOpenMode));
    FileJournal journal;
    journal.Write(16, "ab", 2);
    journal.Write(18, "cd", 2);
    // After a gap, then following on.
    journal.Write(22, "gh", 2);
    journal.Write(24, "ij", 2);
    journal.Commit(file);
    file.Close();
    EXPECT_EQ(file.writes, 2);
    EXPECT_EQ(ReadProgramFile(kPath), kBefore + "abcd" + std::string(2, '\0') + "ghij");
}

}  // namespace file_journal_test
}  // namespace disktest
