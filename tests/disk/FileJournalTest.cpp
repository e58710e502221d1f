#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "disk/files/FileJournal.h"
#include "platform/base/ByteWriter.h"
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

TEST(FileJournalTest, AJournalsChecksumStaysAsOlderProgramsWroteIt) {
    CommitDying(2);
    const std::string left = ReadProgramFile(kPath);
    ASSERT_GE(left.size(), 8u);
    std::uint64_t checksum = 0;
    for (std::size_t i = 0; i < 8; ++i) checksum |= std::uint64_t{static_cast<unsigned char>(left[left.size() - 8 + i])} << (8 * i);
    EXPECT_EQ(checksum, 0xA7327B2DB40FFBCCull);
}

TEST(FileJournalTest, AJournalThatDoesNotCheckOutIsLeftAlone) {
    CommitDying(2);
    std::string left = ReadProgramFile(kPath);
    left[left.size() - 40] ^= 1;  // a byte of the journal's entries
    ASSERT_TRUE(plat::ReplaceFileContents(kPath.str(), left));
    EXPECT_EQ(Recovered(), left);
    EXPECT_EQ(left.substr(0, 2), "01");
}

// Overlapping writes in one journal land as the last one wrote, whether
// they overwrite the file, run past its end or both.
TEST(FileJournalTest, OverlappingWritesLandAsTheLastOneWrote) {
    struct Write {
        LONGLONG offset;
        std::string bytes;
    };
    struct Case {
        std::vector<Write> writes;
        std::string after;
    };
    for (const Case& c : {
             Case{{{0, "AAAA"}, {2, "BB"}}, "AABB456789abcdef"},
             Case{{{14, "WXYZ"}, {16, "12"}}, "0123456789abcdWX12"},
             Case{{{16, "12"}, {14, "WXYZ"}}, "0123456789abcdWXYZ"},
             Case{{{16, "1234"}, {17, "z"}}, "0123456789abcdef1z34"},
             Case{{{14, "WXYZ"}, {20, "!"}, {15, "q"}}, "0123456789abcdWqYZ" + std::string(2, '\0') + "!"},
         }) {
        ASSERT_TRUE(plat::ReplaceFileContents(kPath.str(), kBefore));
        CFile file;
        ASSERT_TRUE(file.Open(kPath, kOpenMode));
        FileJournal journal;
        for (const Write& w : c.writes) journal.Write(w.offset, w.bytes.data(), w.bytes.size());
        journal.Commit(file);
        file.Close();
        EXPECT_EQ(ReadProgramFile(kPath), c.after) << c.after;
    }
}

// A whole journal (checksum and all) with one entry at the offset.
std::string JournalWithEntryAt(LONGLONG offset) {
    plat::ByteWriter entries;
    entries.I64(offset);
    entries.U32(4);
    entries.Bytes("evil", 4);
    const auto start = static_cast<LONGLONG>(kBefore.size());
    const LONGLONG length = start;
    std::uint64_t hash = 0xCBF29CE484222325ull;
    std::string hashed(entries.Data());
    hashed.append(reinterpret_cast<const char*>(&start), sizeof start);
    hashed.append(reinterpret_cast<const char*>(&length), sizeof length);
    for (const char byte : hashed) hash = (hash ^ static_cast<BYTE>(byte)) * 0x100000001B3ull;
    plat::ByteWriter trailer;
    trailer.U64(0x314C4E524A534A21ull);
    trailer.I64(start);
    trailer.I64(length);
    trailer.U64(hash);
    return kBefore + std::string(entries.Data()) + std::string(trailer.Data());
}

TEST(FileJournalTest, AJournalEntryBeyondTheJournalIsRefusedWithoutOverflow) {
    // The first is a well-formed entry, to show the journal is read.
    for (const LONGLONG offset : {LONGLONG{2}, std::numeric_limits<LONGLONG>::max() - 1, LONGLONG{14}}) {
        const std::string left = JournalWithEntryAt(offset);
        ASSERT_TRUE(plat::ReplaceFileContents(kPath.str(), left));
        EXPECT_EQ(Recovered(), offset == 2 ? "01evil6789abcdef" : left) << offset;
    }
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
