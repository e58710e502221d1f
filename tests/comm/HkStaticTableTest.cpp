/*
 * Builds small binary files by hand and checks how the Hong Kong static table loads them and
 * serves records and lot sizes. Header, Index and Record produce the three sections, which the
 * tests join in that order and write to the default path. The free functions share one table that
 * loads itself on first use, so SetUp and TearDown destroy it, and a test that swaps the file
 * midway must destroy it too.
 */
#include <gtest/gtest.h>

#include "comm/HkStaticTable.h"
#include "comm/ServerDataFiles.h"
#include "platform/base/ByteWriter.h"
#include "platform/sys/FileSystem.h"
#include "tests/comm/MarketFixture.h"

namespace {

using commtest::MakeCode;
using commtest::WriteProgramFile;

struct HkEntry {
    const char* code;
    std::int32_t offset;
    std::int32_t length;
};

class HkStaticTableTest : public ::testing::Test {
protected:
    void SetUp() override { DestroyHkStaticTable(); }
    void TearDown() override { DestroyHkStaticTable(); }

    static CString DefaultPath() { return GetSettingsFilePath("hkstatic.dat"); }
    // A missing log reads as an empty text, so a search in it fails the expectation instead of
    // stopping the test.
    static std::string RunLog() {
        return plat::ReadFileContents(GetSettingsFilePath("runlog.dat").str()).value_or("");
    }

    static std::string Header(std::int32_t magic, std::int32_t entryCount) {
        plat::ByteWriter out;
        out.I32(magic);
        out.I32(0);
        out.I32(100);
        out.I32(entryCount);
        return out.Take();
    }

    // An entry takes 2 + 6 + 4 + 4 = 16 bytes and offsets count from the start of the file, so n
    // entries put the first record at 16 + 16 * n.
    static std::string Index(const std::vector<HkEntry>& entries) {
        plat::ByteWriter out;
        for (const HkEntry& entry : entries) {
            out.U16(0x2101);
            out.FixedString(entry.code, 6);
            out.I32(entry.offset);
            out.I32(entry.length);
        }
        return out.Take();
    }

    // A record of length bytes filled with fill, lot size at byte 124.
    static std::string Record(std::size_t length, char fill, std::int32_t lotSize) {
        // length must be at least 128: from 124 to 127 the replacement would lengthen the string,
        // and below 124 replace throws.
        std::string record(length, fill);
        plat::ByteWriter lot;
        lot.I32(lotSize);
        record.replace(124, 4, lot.Data());
        return record;
    }
};

TEST_F(HkStaticTableTest, RecordsAreFoundThroughTheIndexAndShareOneBuffer) {
    // Three entries: two records of 130 bytes and one of 200, the records
    // after the index; a later entry of a code replaces an earlier one.
    const std::size_t first = 16 + 4 * 16;
    const auto at = [&](std::size_t n) { return static_cast<std::int32_t>(first + n); };
    const std::string file = Header(HkStaticTable::kMagic, 4) +
                             Index({{"00005", at(0), 130}, {"00700", 0, 130}, {"00700", at(130), 130},
                                    {"00001", at(260), 200}}) +
                             Record(130, 'a', 400) + Record(130, 'b', 100) + Record(200, 'c', 1000);
    WriteProgramFile(DefaultPath(), file);

    const StockCode hsbc = MakeCode(0x2101, "00005");
    const StockCode tencent = MakeCode(0x2101, "00700");
    const BYTE* record = FindHkStaticRecord(&hsbc);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record[0], 'a');
    // The second find overwrites what the first returned, so a caller has to use or copy a record
    // before asking for another.
    EXPECT_EQ(FindHkStaticRecord(&tencent), record);  // equal lengths reuse the buffer
    EXPECT_EQ(record[0], 'b');
    EXPECT_EQ(FindHkStaticEntry(&hsbc), 400);
    const StockCode cheung = MakeCode(0x2101, "00001");
    EXPECT_EQ(FindHkStaticEntry(&cheung), 1000);
    EXPECT_EQ(FindHkStaticEntry(&tencent), 100);

    EXPECT_EQ(SetHkStaticEntry(&tencent, 500), 1);
    EXPECT_EQ(FindHkStaticEntry(&tencent), 500);
    const StockCode unknown = MakeCode(0x2101, "09999");
    EXPECT_EQ(FindHkStaticRecord(&unknown), nullptr);
    EXPECT_EQ(FindHkStaticEntry(&unknown), 1);
    // A code absent from the file can still be given a lot size, which later finds return.
    EXPECT_EQ(SetHkStaticEntry(&unknown, 2000), 1);
    EXPECT_EQ(FindHkStaticEntry(&unknown), 2000);
    EXPECT_EQ(FindHkStaticEntry(nullptr), 1);

    // Four index entries with 00700 twice leave three.
    EXPECT_EQ(LoadHkStatic(GetHkStaticTable(), CString()), 3);  // loaded: the entry count
}

TEST_F(HkStaticTableTest, BadFilesAreLoggedAndGiveLotSizeOne) {
    const StockCode code = MakeCode(0x2101, "00005");
    struct Case {
        std::string bytes;
        const char* logged;
    };
    // The cases fail at successive steps: a wrong magic, a header of 15 bytes instead of 16, then
    // three entry counts. A count of 2 needs 32 index bytes where 16 follow, and 0x7FFFFFFF
    // entries of 16 bytes overflow a 32-bit size.
    const Case cases[] = {
        {Header(1234, 1) + Index({{"00005", 32, 130}}) + Record(130, 'a', 400), "非法的港股静态文件"},
        {Header(HkStaticTable::kMagic, 1).substr(0, 15), "读港股静态文件头失败"},
        // Counts the file cannot hold, before any allocation.
        {Header(HkStaticTable::kMagic, 2) + Index({{"00005", 32, 130}}), "读港股静态文件记录索引失败"},
        {Header(HkStaticTable::kMagic, -1), "读港股静态文件记录索引失败"},
        {Header(HkStaticTable::kMagic, 0x7FFFFFFF), "读港股静态文件记录索引失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // Without this the lookups could keep the outcome of the previous case.
        DestroyHkStaticTable();
        WriteProgramFile(DefaultPath(), c.bytes);
        EXPECT_EQ(FindHkStaticEntry(&code), 1);
        EXPECT_EQ(FindHkStaticRecord(&code), nullptr);
        EXPECT_NE(RunLog().find(c.logged), std::string::npos);
        EXPECT_EQ(LoadHkStatic(GetHkStaticTable(), CString()), -1);  // failed loads may be retried by hand
    }
    HkStaticTable table;
    EXPECT_EQ(table.Load(GetSettingsFilePath("none.dat")), -1);
    EXPECT_NE(RunLog().find("打开港股静态文件失败"), std::string::npos);
}

TEST_F(HkStaticTableTest, EntriesOutsideTheFileGiveNoRecord) {
    const std::string file = Header(HkStaticTable::kMagic, 4) +
                             Index({{"00001", 80, 130}, {"00002", 80, 131}, {"00003", -4, 130}, {"00004", 80, 100}}) +
                             Record(130, 'a', 400);
    WriteProgramFile(DefaultPath(), file);
    HkStaticTable table;
    // The file is 80 + 130 = 210 bytes long. 00001 ends exactly there, 00002 would end at 211,
    // 00003 starts at -4, and 00004 has 100 bytes where the lot size needs 128, so one entry is
    // counted.
    ASSERT_EQ(table.Load(CString()), 1);
    EXPECT_NE(table.FindRecord(MakeCode(0x2101, "00001")), nullptr);
    EXPECT_EQ(table.FindRecord(MakeCode(0x2101, "00002")), nullptr);  // one byte past the end
    EXPECT_EQ(table.FindRecord(MakeCode(0x2101, "00003")), nullptr);  // before the start
    EXPECT_EQ(table.FindRecord(MakeCode(0x2101, "00004")), nullptr);  // too short for the lot size
    EXPECT_EQ(table.FindLotSize(MakeCode(0x2101, "00004")), 1);
}

}  // namespace
