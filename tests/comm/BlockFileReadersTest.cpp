/*
 * Checks the readers that turn a block's file into raw codes, stock records or names. The tests
 * write files byte by byte, some with incomplete tails, unregistered codes or another leading
 * number, and compare what each reader delivers. Loading a file of the former format also rewrites
 * it on disk, so that test reads the file back and loads it a second time.
 */
#include <gtest/gtest.h>

#include "comm/BlockFileReaders.h"
#include "comm/StockLookup.h"
#include "foundation/GlobalBlockHolder.h"
#include "tests/comm/BlockFixture.h"

namespace blockreaders_test {

using commtest::BlockBytes;
using commtest::MakeCode;
using commtest::ReadBlockFolderFile;
using commtest::WriteBlockFolderFile;

// A record of the former format: the code characters at bytes 2-7.
std::string FormerRecord(const char* code) {
    // The filler is not zero, so a reader that takes bytes outside 2-7 gets a wrong code.
    std::string record(12, '\x7F');
    // A shorter code is padded with zero bytes. It may have six characters at most, as the
    // unsigned pad count would wrap below zero.
    record.replace(2, 6, std::string(code).append(6 - std::string(code).size(), '\0'));
    return record;
}

class BlockFileReadersTest : public commtest::BlockTest {
protected:
    void SetUp() override {
        BlockTest::SetUp();
        commtest::MarketBuilder(0x1100).SubMarket("A股", 1, {{"600000", "浦发银行"}, {"600001", "邯郸钢铁"}}).Register();
        commtest::MarketBuilder(0x1200).SubMarket("A股", 1, {{"000002", "万科A"}}).Register();
    }
};

}  // namespace blockreaders_test

using blockreaders_test::BlockBytes;
using blockreaders_test::BlockFileReadersTest;
using blockreaders_test::FormerRecord;
using blockreaders_test::MakeCode;
using blockreaders_test::ReadBlockFolderFile;
using blockreaders_test::WriteBlockFolderFile;

TEST_F(BlockFileReadersTest, CodesOfATrimmedBlockName) {
    const std::string codes = BlockBytes({MakeCode(0x1101, "600001"), MakeCode(0x1201, "000002")});
    // The three extra bytes are less than an entry and are not counted.
    WriteBlockFolderFile("自选股.blk", codes + "xyz");
    WriteBlockFolderFile("empty.blk", BlockBytes({}));
    WriteBlockFolderFile("old.blk", BlockBytes({MakeCode(0x1101, "600001")}, 165));

    GlobalBlockHolder holder;
    ASSERT_EQ(LoadBlockCodes(holder, "  自选股 "), 2);
    // The holder's data begins at the first entry, so the four leading bytes of the file are
    // skipped in the comparison.
    EXPECT_EQ(std::string(static_cast<const char*>(holder.GetData()), codes.size() - 4), codes.substr(4));
    for (const char* name : {"empty", "old", "none", " "}) {
        EXPECT_EQ(LoadBlockCodes(holder, name), 0) << name;
        // The holder still had two codes from the load above; a load that finds none drops them.
        EXPECT_EQ(holder.GetData(), nullptr);
    }
}

TEST_F(BlockFileReadersTest, StocksOfKnownCodesInFileOrder) {
    GetCommServices().fillCurrentStock = [](CStockInfo* record, int) { record->code = MakeCode(0x1101, "600000"); };
    WriteBlockFolderFile("b.blk", BlockBytes({MakeCode(0x1201, "000002"), MakeCode(0x1101, "999999"),
                                              MakeCode(0x1101, "600000")}));
    // The null placed in front shows that stocks are appended. 999999 is not registered, so two of
    // the three codes are delivered.
    std::vector<CStockInfo*> stocks{nullptr};
    EXPECT_EQ(LoadBlockStocks(&stocks, " b "), 2);
    ASSERT_EQ(stocks.size(), 3u);
    EXPECT_EQ(stocks[1]->GetName(), "万科A");
    EXPECT_EQ(stocks[2]->GetName(), "浦发银行");
    EXPECT_EQ(LoadBlockStocks(nullptr, "b"), 2);
    WriteBlockFolderFile("foreign.blk", BlockBytes({MakeCode(0x1101, "600000")}, 887));
    for (const char* name : {"foreign", "none", ""}) EXPECT_EQ(LoadBlockStocks(nullptr, name), 0) << name;
}

TEST_F(BlockFileReadersTest, FormerFilesAreConvertedKeepingKnownCodes) {
    // The length 4 is needed because the string constructor would otherwise stop at the first zero
    // byte. The closing "tail" is shorter than a 12-byte record and is ignored.
    const std::string former = std::string("\xA5\x00\x01\x00", 4) + FormerRecord("600001") + FormerRecord("999999") +
                               FormerRecord("000002") + FormerRecord("600000") + "tail";
    WriteBlockFolderFile("old.blk", former);
    std::vector<CStockInfo*> stocks;
    EXPECT_EQ(LoadBlockStocks(&stocks, "old"), 3);
    // A former record gives only the code characters; the market in the new entry comes from the
    // stock found, as 0x1201 for 000002. The unregistered 999999 is lost in the conversion.
    EXPECT_EQ(ReadBlockFolderFile("old.blk"), BlockBytes({MakeCode(0x1101, "600001"), MakeCode(0x1201, "000002"),
                                                          MakeCode(0x1101, "600000")}));
    // This load reads the converted file and must find the same three stocks.
    EXPECT_EQ(LoadBlockStocks(nullptr, "old"), 3);
}

TEST_F(BlockFileReadersTest, ReadBlockFileDeliversKnownStocksAndTests) {
    const StockCode known = MakeCode(0x1101, "600001");
    const StockCode other = MakeCode(0x1201, "000002");
    const StockCode unknown = MakeCode(0x1101, "699999");
    // Three whole entries and five bytes of a fourth.
    WriteBlockFolderFile("板块.blk", BlockBytes({known, unknown, other}) + "12345");
    WriteBlockFolderFile("foreign.blk", BlockBytes({known}, 887));

    std::vector<CStockInfo*> stocks;
    std::vector<CString> names{"kept"};
    EXPECT_EQ(ReadBlockFile(&stocks, " 板块 ", FALSE, nullptr, &names), 2);
    ASSERT_EQ(stocks.size(), 2U);
    EXPECT_EQ(stocks[0], FindStockByCode(&known, FALSE));
    // Names are appended in file order, one for each stock delivered, so 699999 has none.
    EXPECT_EQ(names, (std::vector<CString>{"kept", "邯郸钢铁", "万科A"}));
    EXPECT_EQ(ReadBlockFile(nullptr, "板块", FALSE, nullptr, nullptr), 2);

    EXPECT_EQ(ReadBlockFile(nullptr, "板块", TRUE, &unknown, nullptr), 1) << "tests look at the file only";
    EXPECT_EQ(ReadBlockFile(nullptr, "板块", TRUE, nullptr, nullptr), 0);
    const StockCode absent = MakeCode(0x1101, "600000");
    // 600000 is a registered stock but not in the file, so the test fails to find it.
    EXPECT_EQ(ReadBlockFile(nullptr, "板块", TRUE, &absent, nullptr), 0);

    for (const char* name : {"foreign", "none", "  "}) {
        EXPECT_EQ(ReadBlockFile(&stocks, name, FALSE, nullptr, &names), 0) << name;
        EXPECT_EQ(ReadBlockFile(&stocks, name, TRUE, &known, &names), 0) << name;
    }
    EXPECT_EQ(ReadBlockFile(&stocks, nullptr, FALSE, nullptr, &names), 0);
    // The failed reads added nothing to either vector, and neither did the tests.
    EXPECT_EQ(stocks.size(), 2U);
    EXPECT_EQ(names.size(), 3U);
}
