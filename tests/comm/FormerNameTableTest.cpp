/*
 * Loads former stock names from oldname.ini and checks the records that fill their special market
 * table. The fixture builds a stock market and a futures market to look codes up in, and a small
 * pinyin table for the initials. A test writes the file with a chosen modification time, calls
 * LoadFormerNames and reads the table back through Listed. That time matters, because an unforced
 * load goes by it to decide whether to read the file again.
 */
#include <gtest/gtest.h>

#include "comm/FormerNameTable.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PinyinInitials.h"
#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "tests/comm/BlockFixture.h"

namespace formernames_test {

constexpr std::int64_t kNoon = 1710475200;  // 2024-03-15 12:00 in Shanghai

class FormerNameTableTest : public commtest::BlockTest {
protected:
    void SetUp() override {
        BlockTest::SetUp();
        CreateSpecialMarketTables();
        // The file must be there before LoadPinyinTable reads it. It knows two characters, enough
        // to turn 老名 into LM.
        commtest::WriteProgramFile(GetAppPath(kPathSetting) + "pyjc.dat", "[L]\r\nL=老\r\n[M]\r\nM=名\r\n");
        LoadPinyinTable();
        commtest::MarketBuilder(0x1100).SubMarket("A股", 1, {{"600000", "浦发银行"}}).Register();
        commtest::MarketBuilder(0x4000).SubMarket("期货", 1, {{"IF01", "沪深主力"}}).Register();
    }
    static CString File() { return GetAppPath(kPathSetting) + "oldname.ini"; }
    // The time is set after the writing, which would otherwise leave the current one. Two writes
    // with the default time look like an unchanged file.
    static void WriteFile(std::string_view text, std::int64_t modified = kNoon) {
        commtest::WriteProgramFile(File(), text);
        commtest::SetModifiedTime(File(), modified);
    }
    // The table must exist, so this may be called after SetUp but not after
    // DestroyAllMarketTables.
    static CMarketTable& Table() { return *FindMarketTable(kMarketFormerNames); }
    static std::vector<std::string> Listed() {
        std::vector<std::string> records;
        for (int i = 0; i < Table().GetStockCount(); ++i) {
            const CStockInfo* record = Table().GetStock(i);
            records.push_back(record->code.GetCode().str() + " " + std::string(record->NameView()));
        }
        return records;
    }
};

using Records = std::vector<std::string>;

}  // namespace formernames_test

using formernames_test::FormerNameTableTest;
using formernames_test::Records;

TEST_F(FormerNameTableTest, EachFormerNameCarriesTheStocksCode) {
    // The first section gives two records for 600000, none for the unknown 999999 and one for
    // IF01. The second gives three for IF01, as the comma at the end adds an empty name, and none
    // for 600000, which is no future. That makes six. Blanks around codes and names are dropped,
    // the names of a line are listed last first, and the twelve-character name is cut to eight.
    WriteFile("[股票曾用名]\r\n 600000 =老名,  浦东发展银行股份有限公司\r\n999999=无此股\r\nIF01=错类\r\n"
              "[期货曾用名]\r\nIF01=旧期货, 更旧,\r\n600000=错类\r\n");
    EXPECT_EQ(LoadFormerNames(false), 1);
    // Codes of the first section are looked for in every market.
    EXPECT_EQ(Listed(), (Records{"600000 浦东发展银行股份", "600000 老名", "IF01 错类", "IF01 ", "IF01 更旧",
                                 "IF01 旧期货"}));
    const MarketImage& image = Table().marketImage;
    // The trade date holds the file's time as month, day, hour and minute: 15 March, 12:00 is 3 15
    // 12 00.
    EXPECT_EQ(int(image.header.tradeDate), 3151200);
    EXPECT_EQ(int(image.subMarkets[0].subMarketType), 0xF001);
    EXPECT_EQ(int(image.subMarkets[0].stockCount), 6);
    EXPECT_EQ(std::string(image.subMarketNames[0]), "曾用名");

    // A record leads to the real stock by its code; its initials are the old name's.
    const CStockInfo* former = Table().GetStock(1);
    EXPECT_EQ(former->GetInitialsText(), "LM");
    const CStockInfo* real = FindStockByCode(&former->code, FALSE);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->GetName(), "浦发银行");
    // The records are not indexed.
    EXPECT_EQ(FindStock("老名", 0xF000, kFindByName, FALSE), nullptr);
}

TEST_F(FormerNameTableTest, ReloadsWhenTheFileChangesByAMinute) {
    WriteFile("[股票曾用名]\r\n600000=老名\r\n");
    ASSERT_EQ(LoadFormerNames(false), 1);
    // The new text has the old time, so the next load keeps the old name and still returns 1;
    // forcing it brings in the new one.
    WriteFile("[股票曾用名]\r\n600000=新的\r\n");
    EXPECT_EQ(LoadFormerNames(false), 1);
    EXPECT_EQ(Listed(), (Records{"600000 老名"}));
    EXPECT_EQ(LoadFormerNames(true), 1);
    EXPECT_EQ(Listed(), (Records{"600000 新的"}));

    WriteFile("[股票曾用名]\r\n600000=再改\r\n", formernames_test::kNoon + 60);
    EXPECT_EQ(LoadFormerNames(false), 1);
    EXPECT_EQ(Listed(), (Records{"600000 再改"}));
}

TEST_F(FormerNameTableTest, NothingToLoad) {
    EXPECT_EQ(LoadFormerNames(true), 0);
    // The file can be read, but it has neither of the two known sections.
    WriteFile("[其他]\r\n600000=老名\r\n");
    EXPECT_EQ(LoadFormerNames(false), 0);
    // The file is still there; without a table to fill, even a forced load gives 0.
    DestroyAllMarketTables();
    EXPECT_EQ(LoadFormerNames(true), 0);
}
