/*
 * Checks how LoadBlockDefinitions turns the block folder into records of a pseudo market, numbered
 * from BK0001. SetUp lays out a pinyin table, a dated block.def and three empty block files; each
 * test then changes the files or the date, loads again and compares Listed() with the codes and
 * names it expects. In these cases a load returns 1 when it changed the table and 0 when it had
 * nothing to do. A later block.def date or a true argument brings a full build that renumbers
 * everything, otherwise new user blocks are only appended.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "comm/BlockQuoteTable.h"
#include "comm/CStockInfoEx.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PinyinInitials.h"
#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "foundation/BlockFolder.h"
#include "platform/sys/FileSystem.h"
#include "tests/comm/BlockFixture.h"

namespace blockquotes_test {

using commtest::ReadBlockFolderFile;
using commtest::WriteBlockFolderFile;

// 2024-03-15 and 2024-03-16, 10:00 in Shanghai.
constexpr std::int64_t kFriday = 1710468000;
constexpr std::int64_t kSaturday = kFriday + 86400;

class BlockQuoteTableTest : public commtest::BlockTest {
protected:
    void SetUp() override {
        BlockTest::SetUp();
        CreateSpecialMarketTables();
        // Gives 银 the initial Y and 行 the initial H, which is why the first test can find 银行 as
        // YH. It is loaded before any block record is built.
        commtest::WriteProgramFile(GetAppPath(kPathSetting) + "pyjc.dat", "[Y]\r\nY=银\r\n[H]\r\nH=行\r\n");
        LoadPinyinTable();
        WriteBlockFolderFile("block.def", "[行业]\r\n银行=\r\n");
        // Comes after the write, because writing the file gives it the current time.
        SetBlockDefTime(kFriday);
        for (const char* name : {"b.blk", "银行.blk", "A.blk"}) WriteBlockFolderFile(name, "");
    }
    static void SetBlockDefTime(std::int64_t seconds) {
        commtest::SetModifiedTime(GetBlockFolderFile("block.def"), seconds);
    }
    // Dereferences the lookup's result unchecked, so the special market tables must exist; a test
    // that destroys them must not call this.
    static CMarketTable& Table() { return *FindMarketTable(kMarketBlockQuotes); }
    // The codes and names of the table's records.
    static std::vector<std::string> Listed() {
        std::vector<std::string> records;
        for (int i = 0; i < Table().GetStockCount(); ++i) {
            const CStockInfo* record = Table().GetStock(i);
            records.push_back(record->code.GetCode().str() + " " + record->GetName().str());
        }
        return records;
    }
    // The new key lands at the end of the file, so the user block section must be the last one. A
    // load must have created UsrDefblock.def before, or the text "<missing>" would be written in
    // front of the key.
    static void AddUserBlock(const char* name) {
        WriteBlockFolderFile("UsrDefblock.def", ReadBlockFolderFile("UsrDefblock.def") + name + "=\r\n");
        WriteBlockFolderFile((std::string(name) + ".blk").c_str(), "");
    }
};

using Records = std::vector<std::string>;

}  // namespace blockquotes_test

using blockquotes_test::BlockQuoteTableTest;
using blockquotes_test::ReadBlockFolderFile;
using blockquotes_test::Records;
using blockquotes_test::WriteBlockFolderFile;

TEST_F(BlockQuoteTableTest, EveryBlockFileBecomesAPseudoStockInListingOrder) {
    EXPECT_EQ(LoadBlockDefinitions(false), 1);
    // 自选板块 has no block file; it comes from the user definitions, which this first load wrote
    // itself, and stands ahead of the three files.
    EXPECT_EQ(Listed(), (Records{"BK0001 自选板块", "BK0002 A", "BK0003 b", "BK0004 银行"}));
    EXPECT_EQ(ReadBlockFolderFile("UsrDefblock.def"), "[自定义板块]\r\n自选板块=-\r\n");
    const MarketImage& image = Table().marketImage;
    EXPECT_EQ(int(image.header.tradeDate), 20240315);
    EXPECT_EQ(int(image.header.subMarketCount), 1);
    EXPECT_EQ(int(image.subMarkets[0].subMarketType), 0x1401);
    EXPECT_EQ(int(image.subMarkets[0].stockCount), 4);
    EXPECT_EQ(std::string(image.subMarketNames[0]), "热门板块报价表");

    // By code, name and pinyin initials, through the market lookups.
    CStockInfo* bank = FindStock("bk0004", 0x1400, kFindByCode, FALSE);
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->code, commtest::MakeCode(0x1401, "BK0004"));
    EXPECT_EQ(FindStock("银行", 0x1400, kFindByName, FALSE), bank);
    EXPECT_EQ(FindStock("YH", 0x1400, kFindByInitials, FALSE), bank);
    // The record's type is 0x1401, yet it is found with 0x1400 above and with 0 here, so a lookup
    // need not give the exact submarket.
    EXPECT_EQ(FindStock("BK0004", 0, kFindByCode, FALSE), bank);
    EXPECT_EQ(FindSpecialMarketStock("a", kFindByName), Table().GetStock(1));
}

TEST_F(BlockQuoteTableTest, NewUserBlocksAreAppendedUntilTheNextFullBuild) {
    ASSERT_EQ(LoadBlockDefinitions(false), 1);
    AddUserBlock("Ab");
    EXPECT_EQ(LoadBlockDefinitions(false), 1);
    // Four records exist, so Ab takes the next number, BK0005, and not its place in the listing
    // between A and b.
    EXPECT_EQ(Listed(), (Records{"BK0001 自选板块", "BK0002 A", "BK0003 b", "BK0004 银行", "BK0005 Ab"}));
    EXPECT_EQ(int(Table().marketImage.subMarkets[0].stockCount), 5);
    EXPECT_EQ(LoadBlockDefinitions(false), 0);

    // A later day of "block.def" numbers every block by its file again; a
    // user block without one is gone until it is appended again.
    AddUserBlock("C");
    // C now has a definition but no file, so the full build below leaves it out.
    std::remove(plat::HostPath(GetBlockFolderFile("C.blk").str()).c_str());
    SetBlockDefTime(blockquotes_test::kSaturday);
    EXPECT_EQ(LoadBlockDefinitions(false), 1);
    // Ab moves from BK0005 to its listing place BK0003, which shifts b and 银行 up by one each.
    EXPECT_EQ(Listed(), (Records{"BK0001 自选板块", "BK0002 A", "BK0003 Ab", "BK0004 b", "BK0005 银行"}));
    EXPECT_EQ(int(Table().marketImage.header.tradeDate), 20240316);
    // The date is unchanged since the last build, so this load only appends, and C follows the
    // five records as BK0006.
    EXPECT_EQ(LoadBlockDefinitions(false), 1);
    EXPECT_EQ(Listed().back(), "BK0006 C");

    // A new block file waits for a full build.
    WriteBlockFolderFile("Z.blk", "");
    EXPECT_EQ(LoadBlockDefinitions(false), 0);
    EXPECT_EQ(LoadBlockDefinitions(true), 1);
    // b stands before Z, so the order ignores case. C is dropped again, as a full build does not
    // append in the same call.
    EXPECT_EQ(Listed(), (Records{"BK0001 自选板块", "BK0002 A", "BK0003 Ab", "BK0004 b", "BK0005 Z", "BK0006 银行"}));
}

TEST_F(BlockQuoteTableTest, CodesWrapAndLongNamesAreCut) {
    const std::string longName(40, 'x');
    // The two names differ only in their 41st character. Cut to 32 they read the same, yet both
    // stay as records: 自选板块, three files from SetUp and these two make six.
    WriteBlockFolderFile((longName + "1.blk").c_str(), "");
    WriteBlockFolderFile((longName + "2.blk").c_str(), "");
    ASSERT_EQ(LoadBlockDefinitions(true), 1);
    ASSERT_EQ(Table().GetStockCount(), 6);
    // Indexes 3 and 4 follow 自选板块, A and b; 银行 comes last.
    for (int i : {3, 4}) {
        const auto* record = static_cast<const CStockInfoEx*>(Table().GetStock(i));
        EXPECT_EQ(record->GetName(), CString(std::string(32, 'x')));
    }

    // The 10000th record is BK0000.
    CMarketTable& table = Table();
    // Resizing to 9999 blank records saves writing thousands of files. The next append gets index
    // 9999, number 10000, of which the four digits of the code keep 0000.
    table.ClearStocks();
    ASSERT_TRUE(table.ResizeStocks(9999));
    EXPECT_TRUE(AddUserBlocksToBlockTable(table));
    EXPECT_EQ(table.GetStock(9999)->code.GetCode(), "BK0000");
    // The user block was added by the call above, so a second call finds nothing new.
    EXPECT_FALSE(AddUserBlocksToBlockTable(table));
}

// Even a forced build returns 0 when the block table is gone, and the stock of the other market is
// left as it was.
TEST_F(BlockQuoteTableTest, NothingWithoutTheTable) {
    DestroyAllMarketTables();
    commtest::MarketBuilder(0x1000).SubMarket("股票", 1, {{"600000", "浦发银行"}}).Register();
    EXPECT_EQ(LoadBlockDefinitions(true), 0);
    EXPECT_EQ(FindMarketTable(0x1000)->GetStockCount(), 1);
}
