/*
 * Tests the files behind the market tables: the stock list of each market, the intraday file and
 * the memo index. The stock list tests write a table, compare or damage the bytes, and read them
 * back into a fresh table, so writer and reader are checked against the same layout. That layout
 * is a version, the market image, a record count and then the records. The other tests build their
 * files by hand and check when a file is kept, emptied or deleted.
 */
#include <gtest/gtest.h>

#include "comm/CStockInfoEx.h"
#include "comm/MarketTables.h"
#include "comm/StockFiles.h"
#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "platform/base/ByteWriter.h"
#include "platform/sys/FileSystem.h"
#include "tests/comm/MarketFixture.h"

namespace {

using commtest::MarketBuilder;

class StockFilesTest : public commtest::MarketTablesTest {
protected:
    static std::string ReadProgramFile(const CString& path) {
        return plat::ReadFileContents(path.str()).value_or("<missing>");
    }
    static std::string RunLog() { return ReadProgramFile(GetAppPath(kPathSetting) + "runlog.dat"); }
};

TEST_F(StockFilesTest, FileNamesUseTheSignedMarketType) {
    CMarketTable forex(0x8100);
    // 0x8100 is 33024, and as a signed 16-bit number 33024 - 65536 = -32512. 0x1100 stays positive
    // and gives 4352.
    EXPECT_EQ(GetInitDatFilePath(forex, "int"), GetAppPath(kPathInitDat) + "-32512.int");
    EXPECT_EQ(GetFenshiFilePath(forex, "fen"), GetAppPath(kPathFenshiDat) + "-32512.fen");
    EXPECT_EQ(GetInitDatFilePath(CMarketTable(0x1100), "int"), GetAppPath(kPathInitDat) + "4352.int");
}

TEST_F(StockFilesTest, WrittenFileHasTheDocumentedLayout) {
    CMarketTable* table = MarketBuilder(0x1100).SubMarket("A股", 1, {{"600000", "浦发银行", 1234}}).Register();
    // The initials are copied without a closing zero, as the field has a fixed width of 16 bytes.
    std::memcpy(table->GetStock(0)->initials, "PFYH", 4);
    table->GetStock(0)->extraValue = -5;
    ASSERT_TRUE(WriteStockFile(table));

    plat::ByteWriter expected;
    expected.I32(1000);
    expected.Bytes(&table->marketImage, 6272);
    expected.I32(1);
    expected.U32(0);
    // Each record takes 4 + 2 + 6 + 16 + 16 + 4 + 4 = 52 bytes, with the texts padded to their
    // fixed width.
    expected.U16(0x1101);
    expected.FixedString("600000", 6);
    expected.FixedString("浦发银行", 16);
    expected.FixedString("PFYH", 16);
    expected.I32(1234);
    expected.I32(-5);
    EXPECT_EQ(ReadProgramFile(GetInitDatFilePath(*table, "int")), expected.Data());

    CMarketTable empty(0x1200);
    // A table without stocks still leaves a file with the 4 + 6272 + 4 = 6280 bytes before the
    // records, although the result is false.
    EXPECT_FALSE(WriteStockFile(&empty));
    EXPECT_EQ(ReadProgramFile(GetInitDatFilePath(empty, "int")).size(), 6280u);
    EXPECT_FALSE(WriteStockFileOfType(0x2101));
}

TEST_F(StockFilesTest, AllFilesReadBackIntoTablesWithNamesUntrimmed) {
    CMarketTable* shanghai = MarketBuilder(0x1100)
                                 .SubMarket("指数", 0, {{"1A0001", "上证指数"}})
                                 .SubMarket("A股", 1, {{"600000", "浦发银行  "}, {"600004", "白云机场"}})
                                 .Register();
    CMarketTable* forex = MarketBuilder(0x8100).SubMarket("汇率", 0, {{"USDJPY", "美元日元", 15000}}).Register();
    CMarketTable* blocks = MarketBuilder(0x1400).SubMarket("板块", 0, {{"BK0001", "短名"}}).Register();
    // The cast relies on stocks of market 0x1400 being of the extended type. The long name takes
    // 18 bytes, more than the 16 of the normal name field, so it can only come back through the
    // extended record.
    std::memcpy(static_cast<CStockInfoEx*>(blocks->GetStock(0))->longName, "一个很长的板块名称", 18);
    for (CMarketTable* table : {shanghai, forex, blocks}) ASSERT_TRUE(WriteStockFile(table));
    // With all tables gone, whatever is found below must have come from the files.
    DestroyAllMarketTables();

    EXPECT_EQ(ReadAllStockFiles(""), 0);
    CMarketTable* readForex = FindMarketTable(0x8100);
    ASSERT_NE(readForex, nullptr);
    EXPECT_EQ(readForex->GetStock(0)->referencePrice, 15000);
    // The code is stored in capitals, so this also shows that the search by code ignores case.
    EXPECT_EQ(FindStock("usdjpy", 0x8100, kFindByCode, FALSE), readForex->GetStock(0));

    // A name read from the file keeps its trailing spaces in the name index.
    EXPECT_EQ(FindStock("浦发银行", 0x1101, kFindByName, FALSE), nullptr);
    EXPECT_NE(FindStock("浦发银行  ", 0x1101, kFindByName, FALSE), nullptr);

    // The dynamic cast checks that the reader creates the extended type again for this market. Its
    // long name then takes the place of the short one.
    const auto* block = dynamic_cast<const CStockInfoEx*>(FindSpecialMarketStock("BK0001", kFindByCode));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetName(), "一个很长的板块名称");

    // Commands numbered and groups added after the files are read.
    CMarketTable* readShanghai = FindMarketTable(0x1100);
    EXPECT_EQ(int{readShanghai->marketImage.subMarketCommands[0]}, 26637);
    EXPECT_EQ(int{readShanghai->marketImage.subMarkets[31].subMarketType}, 0x1141);
}

TEST_F(StockFilesTest, OtherVersionsAreEmptiedAndShortFilesLeftAlone) {
    CMarketTable table(0x1100);
    const CString path = GetInitDatFilePath(table, "int");

    // These four bytes are 1000, the current version, low byte first. The explicit length keeps
    // the two zeros in the string. The file is only too short, so it must stay as it is.
    commtest::WriteProgramFile(path, std::string("\xE8\x03\0\0", 4));
    EXPECT_FALSE(ReadStockFile(&table));
    EXPECT_EQ(ReadProgramFile(path).size(), 4u);

    plat::ByteWriter old;
    old.I32(999);
    // 4 + 6276 = 6280 bytes, the full size before the records, so the version alone is the reason
    // for emptying the file.
    old.Zeros(6276);
    commtest::WriteProgramFile(path, old.Data());
    EXPECT_FALSE(ReadStockFile(&table));
    EXPECT_EQ(ReadProgramFile(path), "");

    EXPECT_FALSE(ReadStockFile(nullptr));
}

TEST_F(StockFilesTest, DamagedFilesAreLoggedAndLeaveTheTableAsItWas) {
    CMarketTable* source = MarketBuilder(0x1100).SubMarket("A股", 1, {{"600000", "浦发银行"}, {"600004", "白云机场"}})
                               .Register();
    ASSERT_TRUE(WriteStockFile(source));
    const CString path = GetInitDatFilePath(*source, "int");
    const std::string whole = ReadProgramFile(path);
    CMarketTable target(0x1100);
    // The 7 serves as a marker: if a failed read had already copied the image into the table, it
    // would be gone.
    target.marketImage.header.tradeDate = 7;

    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::string hugeCount = whole;
    // The count follows the version and the image, at offset 4 + 6272 = 6276. Setting its two low
    // bytes turns 2 into 65535 records, far more than the file holds.
    hugeCount[6276] = '\xFF';
    hugeCount[6277] = '\xFF';
    for (const Damage& damage : {Damage{"truncated record", whole.substr(0, whole.size() - 1)},
                                 Damage{"truncated image", whole.substr(0, 1000)},
                                 Damage{"count beyond the file", hugeCount}}) {
        commtest::WriteProgramFile(path, damage.bytes);
        // Even with only the last byte missing, the intact first record must not be taken over.
        // The file itself stays unchanged, unlike one of another version.
        EXPECT_FALSE(ReadStockFile(&target)) << damage.what;
        EXPECT_EQ(int{target.marketImage.header.tradeDate}, 7) << damage.what;
        EXPECT_FALSE(target.HasStockList()) << damage.what;
        EXPECT_EQ(ReadProgramFile(path), damage.bytes) << damage.what;
    }
    EXPECT_NE(RunLog().find("4352.int"), std::string::npos);

    commtest::WriteProgramFile(path, whole);
    // The same table that refused the damaged files accepts the whole one, so the failed reads
    // left nothing behind that blocks a later read.
    EXPECT_TRUE(ReadStockFile(&target));
    EXPECT_EQ(target.GetStockCount(), 2);
    EXPECT_EQ(target.FindIndex("600004", 0, kFindByCode), 1);
}

TEST_F(StockFilesTest, IntradayFileIsDroppedWhenItsDateIsStale) {
    CMarketTable table(0x1100);
    table.marketImage.header.tradeDate = 20240105;
    const CString path = GetFenshiFilePath(table, "fen");
    plat::ByteWriter header;
    // The date is the second number, at offset 4, so a file needs 8 bytes before it has one.
    for (std::int32_t field : {12344321, 20240105, 4000, 0}) header.I32(field);

    commtest::WriteProgramFile(path, header.Data());
    EXPECT_TRUE(CheckFenshiFileDate(&table));
    EXPECT_TRUE(plat::PathExists(path.str()));

    table.marketImage.header.tradeDate = 20240108;
    // The result is true whether the file is kept, deleted or absent, so only the file's existence
    // shows what happened.
    EXPECT_TRUE(CheckFenshiFileDate(&table));
    EXPECT_FALSE(plat::PathExists(path.str()));

    // A file too short to hold a date counts as dated 0.
    commtest::WriteProgramFile(path, "short");
    // A table date of 0 matches the 0 assumed for the short file, so it stays. With a real date in
    // the table the same file is dropped.
    table.marketImage.header.tradeDate = 0;
    CheckFenshiFileDate(&table);
    EXPECT_TRUE(plat::PathExists(path.str()));
    table.marketImage.header.tradeDate = 20240108;
    CheckFenshiFileDate(&table);
    EXPECT_FALSE(plat::PathExists(path.str()));
    EXPECT_TRUE(CheckFenshiFileDate(&table));  // no file
}

TEST_F(StockFilesTest, MemoIndexHoldsWholeRecords) {
    // One record is put in beforehand to show that a failed read empties the vector.
    std::vector<MemoIndexRecord> records(1);
    EXPECT_EQ(ReadMemoIndex("", records), 0);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(ReadMemoIndex("missing", records), 0);

    // The 100 bytes after the second record are no whole record and must not be counted.
    std::string bytes(2 * kMemoIndexRecordSize + 100, 'a');
    // Marking the first byte of the second record shows that the records are split at exactly the
    // record size.
    bytes[kMemoIndexRecordSize] = 'b';
    ASSERT_TRUE(plat::CreateFolders((GetAppPath(kPathMemo) + "note\\").str()));
    commtest::WriteProgramFile(GetAppPath(kPathMemo) + "note\\note.idx", bytes);
    ASSERT_EQ(ReadMemoIndex("note", records), 2);
    EXPECT_EQ(records[1][0], 'b');
    EXPECT_EQ(records[1][kMemoIndexRecordSize - 1], 'a');
}

}  // namespace
