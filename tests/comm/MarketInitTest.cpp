/*
 * Checks how ApplyMarketInit turns an initialisation block into a market table. Shanghai and Stock
 * describe a market, Apply encodes it into bytes and passes them on with a record count, and Find
 * looks a security up by code afterwards. Tests apply blocks in turn to see what a second one
 * keeps, what a bad one leaves untouched and what a restriction hides.
 */
#include <gtest/gtest.h>

#include <string>

#include "comm/MarketInit.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "comm/StockVisibility.h"
#include "tests/comm/MarketFixture.h"
#include "tests/support/quoteserver/AnswerPackets.h"

namespace commtest {
namespace {

using testsupport::AnswerPackets;
using testsupport::InitMarket;
using testsupport::InitStock;

InitMarket Shanghai(std::vector<InitStock> stocks) {
    const auto count = static_cast<SHORT>(stocks.size());
    // The sub-market name is padded so that a test can see it trimmed.
    return {"上海证券", 0x1100, 20240315, 0xABCD, {{"  上证A股   ", 0x1101, count, 0}}, std::move(stocks)};
}

InitStock Stock(const char* code, const char* name, INT price = 100) { return {name, 0x1101, code, price, 7}; }

class MarketInitTest : public MarketTablesTest {
protected:
    void TearDown() override {
        // A restriction is added before a table exists, so destroying the tables cannot be counted
        // on to remove it.
        ClearRestrictedMarkets();
        MarketTablesTest::TearDown();
    }
    static BOOL Apply(const InitMarket& market, int count = -1, CMarketTable** table = nullptr) {
        const std::string block = AnswerPackets::MarketInitBlock(market);
        // A negative count stands for the number of securities given.
        const int records = count >= 0 ? count : static_cast<int>(market.stocks.size());
        return ApplyMarketInit(reinterpret_cast<const BYTE*>(block.data()), block.size(), records, table, TRUE);
    }
    static CStockInfo* Find(const char* code) {
        const StockCode wanted = MakeCode(0x1101, code);
        return FindStockByCode(&wanted, FALSE);
    }
};

TEST_F(MarketInitTest, ABlockBuildsTheTableWithItsHeaderTidyNamesAndIndexes) {
    CMarketTable* table = nullptr;
    ASSERT_TRUE(Apply(Shanghai({Stock("600000", "浦发银行", 950), Stock("600004", "白云机场")}), -1, &table));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table, GetMarketTable(0x1100));
    const std::int32_t tradeDate = table->marketImage.header.tradeDate;
    const DWORD crc = table->marketImage.header.crc;
    EXPECT_EQ(tradeDate, 20240315);
    EXPECT_EQ(crc, 0xABCDu);
    EXPECT_STREQ(table->marketImage.subMarketNames[0], "上证A股");
    EXPECT_EQ(table->GetStockCount(), 2);
    CStockInfo* stock = Find("600000");
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->GetName(), "浦发银行");
    EXPECT_EQ(stock->referencePrice, 950);
    EXPECT_EQ(stock->extraValue, 7);
    EXPECT_EQ(table->FindIndex("白云机场", 0x1101, kFindByName), 1);
}

TEST_F(MarketInitTest, AReinitialisationKeepsEachSecuritysRecordAndParksTheVanished) {
    ASSERT_TRUE(Apply(Shanghai({Stock("600000", "浦发银行"), Stock("600004", "白云机场"), Stock("600009", "上海机场")})));
    CStockInfo* moved = Find("600009");
    CStockInfo* vanished = Find("600004");
    // The second block reverses the order and drops 600004. Records are matched by security, so
    // 600009 moves from position 2 to 0 at its old address. 600004 is kept at position 2, after
    // the two live ones, but is no longer found by code.
    ASSERT_TRUE(Apply(Shanghai({Stock("600009", "上海机场", 2000), Stock("600000", "浦发银行")})));
    CMarketTable* table = GetMarketTable(0x1100);
    EXPECT_EQ(Find("600009"), moved);
    EXPECT_EQ(table->GetStock(0), moved);
    EXPECT_EQ(moved->referencePrice, 2000);
    EXPECT_EQ(table->GetStockCount(), 3);
    EXPECT_EQ(table->GetStock(2), vanished);
    EXPECT_EQ(Find("600004"), nullptr);
}

TEST_F(MarketInitTest, UnusableHeadersLeaveTheTableAsItWas) {
    ASSERT_TRUE(Apply(Shanghai({Stock("600000", "浦发银行")})));
    // Each market is bad in one way: no trade date, 60 sub-markets, a sub-market with no
    // securities, or a record count of 5 for one record. A refusal must not disturb the table, so
    // 600000 remains and 600001 does not appear.
    InitMarket noDate = Shanghai({Stock("600001", "邯郸钢铁")});
    noDate.tradeDate = 0;
    InitMarket sixty = Shanghai({Stock("600001", "邯郸钢铁")});
    sixty.subMarkets.assign(60, {"子市场", 0x1101, 1, 0});
    InitMarket noSecurities = Shanghai({Stock("600001", "邯郸钢铁")});
    noSecurities.subMarkets[0].stockCount = 0;
    InitMarket shortRecords = Shanghai({Stock("600001", "邯郸钢铁")});
    shortRecords.recordCount = 5;  // claims more records than the block holds
    for (const InitMarket& market : {noDate, sixty, noSecurities, shortRecords}) {
        EXPECT_FALSE(Apply(market, 1));
        EXPECT_NE(Find("600000"), nullptr);
        EXPECT_EQ(Find("600001"), nullptr);
    }
}

TEST_F(MarketInitTest, OnlyTheSecuritiesTheSubMarketsDescribeAreApplied) {
    InitMarket market = Shanghai({Stock("600000", "浦发银行"), Stock("600004", "白云机场"), Stock("600009", "上海机场")});
    // The block still carries three records and Apply passes 3; the sub-market's count of 2 sets
    // the limit.
    market.subMarkets[0].stockCount = 2;
    ASSERT_TRUE(Apply(market));
    EXPECT_EQ(GetMarketTable(0x1100)->GetStockCount(), 2);
    EXPECT_EQ(Find("600009"), nullptr);
}

TEST_F(MarketInitTest, ARestrictedMarketKeepsItsPositionsWithoutCodesOrNames) {
    // Has to precede Apply, because the code and name are left blank as the block is applied.
    AddRestrictedMarket(RestrictedMarketKey(0x1101));
    ASSERT_TRUE(Apply(Shanghai({Stock("600000", "浦发银行")})));
    // The blank record still takes position 0, so a restriction does not shift the positions.
    CStockInfo* hidden = GetMarketTable(0x1100)->GetStock(0);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->code, StockCode());
    EXPECT_EQ(hidden->GetName(), "");
    EXPECT_EQ(Find("600000"), nullptr);
}

}  // namespace
}  // namespace commtest
