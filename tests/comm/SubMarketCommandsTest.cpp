/*
 * Checks the menu command numbers given to the sub-markets of registered market tables, and the
 * lookups from sub-market to command and back. AssignSubMarketCommands numbers the tables of one
 * market class in a single run from the class's base. AddAllStockGroups then puts extra group
 * records with numbers of their own into a table, so it has to run after the numbering.
 */
#include <gtest/gtest.h>

#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "comm/SubMarketCommands.h"
#include "tests/comm/MarketFixture.h"

namespace {

using commtest::MarketBuilder;

// Builds two stock markets of the same class on request; the pointers stay null in tests that do
// not call AddStockMarkets.
class SubMarketCommandsTest : public commtest::MarketTablesTest {
protected:
    // Shenzhen is registered first but walked last (bucket 16 against 0).
    void AddStockMarkets() {
        shenzhen_ = MarketBuilder(0x1200)
                        .SubMarket("深证A股", 1, {{"000001", "平安银行"}})
                        .SubMarket("深证B股", 2, {{"200002", "万科B"}})
                        .Register();
        shanghai_ = MarketBuilder(0x1100)
                        .SubMarket("上证指数", 0, {{"1A0001", "上证指数"}})
                        .SubMarket("上证A股", 1, {{"600000", "浦发银行"}})
                        .SubMarket("上证债券", 3, {})
                        .Register();
    }

    CMarketTable* shanghai_ = nullptr;
    CMarketTable* shenzhen_ = nullptr;
};

TEST_F(SubMarketCommandsTest, ClassesHaveTheirBases) {
    EXPECT_EQ(GetSubMarketCommandBase(0x1101), 26637);
    EXPECT_EQ(GetSubMarketCommandBase(0x2100), 26717);
    EXPECT_EQ(GetSubMarketCommandBase(0x5100), 26837);
    EXPECT_EQ(GetSubMarketCommandBase(0x8100), 26937);
    EXPECT_EQ(GetSubMarketCommandBase(0x4100), 26576);
    // A class without a base gives -1, which no valid command can be.
    EXPECT_EQ(GetSubMarketCommandBase(0x3100), -1);
}

TEST_F(SubMarketCommandsTest, TablesOfAClassAreNumberedInWalkOrder) {
    AddStockMarkets();
    CMarketTable* hongKong = MarketBuilder(0x2100).SubMarket("主板", 0, {{"00001", "长和"}}).Register();
    // Passing Shenzhen's type numbers Shanghai as well, since both belong to one class: Shanghai
    // takes 26637 to 26639 and Shenzhen goes on at 26640.
    AssignSubMarketCommands(0x1200);

    const auto commands = [](const CMarketTable* table) {
        const MarketImage& image = table->marketImage;
        return std::vector<int>{image.subMarketCommands[0], image.subMarketCommands[1],
                                image.subMarketCommands[2], image.subMarketCommands[3]};
    };
    // Named records count even when empty.
    EXPECT_EQ(commands(shanghai_), (std::vector<int>{26637, 26638, 26639, 0}));
    EXPECT_EQ(commands(shenzhen_), (std::vector<int>{26640, 26641, 0, 0}));
    // Hong Kong is of another class and keeps 0 until that class is numbered.
    EXPECT_EQ(int{hongKong->marketImage.subMarketCommands[0]}, 0);

    EXPECT_EQ(GetSubMarketCommand(shenzhen_, 0x1202), 26641);
    EXPECT_EQ(GetSubMarketCommand(shenzhen_, 0x1203), -1);
    EXPECT_EQ(GetSubMarketCommand(nullptr, 0x1202), -1);
    // The last digits of the type are ignored, and the 1 is the sub-market's number, not its
    // index: 0x1201 is record 0 of Shenzhen and has 26640.
    EXPECT_EQ(FindSubMarketCommand(0x1207, 1), 26640);
    EXPECT_EQ(FindSubMarketCommand(0x1100, 4), -1);

    EXPECT_EQ(GetSubMarketTypeOfCommand(26638, shanghai_), 0x1101);
    EXPECT_EQ(GetSubMarketTypeOfCommand(26639, shanghai_), -1);  // no securities
    EXPECT_EQ(FindSubMarketTypeByCommand(26641), 0x1202);
    EXPECT_EQ(FindSubMarketTypeByCommand(26700), -1);
}

TEST_F(SubMarketCommandsTest, GroupsGoIntoTheShanghaiTable) {
    AddStockMarkets();
    AssignSubMarketCommands(0x1100);
    AddAllStockGroups();

    const MarketImage& image = shanghai_->marketImage;
    EXPECT_EQ(int{image.subMarkets[30].subMarketType}, 0x1140);
    EXPECT_EQ(int{image.subMarkets[35].subMarketType}, 0x114A);
    EXPECT_EQ(CString(FixedTextView(image.subMarketNames[31], kSubMarketNameLength)), "所有A股");
    EXPECT_EQ(CString(FixedTextView(image.subMarketNames[34], kSubMarketNameLength)), "所有基金 ");
    // The groups start 70 above the base, 26637 + 70 = 26707, and the sixth ends at 26712, below
    // the next class's base 26717.
    EXPECT_EQ(int{image.subMarketCommands[30]}, 26707);
    EXPECT_EQ(int{image.subMarketCommands[35]}, 26712);
    // The count leaves out the groups in records 30 to 35, so a loop up to it does not reach them.
    EXPECT_EQ(int{image.header.subMarketCount}, 3);

    EXPECT_EQ(FindSubMarketTypeByCommand(26708), 0x1141);
    EXPECT_EQ(GetSubMarketCommand(shanghai_, 0x1144), 26711);
    EXPECT_EQ(GetSubMarketCommand(shenzhen_, 0x1144), -1);

    // Numbering again counts the named group records until they are set again.
    AssignSubMarketCommands(0x1100);
    // Shanghai's three ordinary records take 26637 to 26639, so record 30 gets the next number in
    // place of 26707.
    EXPECT_EQ(int{image.subMarketCommands[30]}, 26640);
}

TEST_F(SubMarketCommandsTest, GroupsNeedATableWithStocks) {
    CMarketTable* stocks = MarketBuilder(0x1000).Register();
    AddAllStockGroups();
    EXPECT_EQ(int{stocks->marketImage.subMarkets[30].subMarketType}, 0);

    stocks->ResizeStocks(1);
    AddAllStockGroups();
    // The group type is 0x1140 although this table's market is 0x1000, so it is not derived from
    // the table.
    EXPECT_EQ(int{stocks->marketImage.subMarkets[30].subMarketType}, 0x1140);
}

}  // namespace
