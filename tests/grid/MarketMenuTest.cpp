/*
 * Builds market tables in memory and checks the menus CTableBaseWnd makes from them, read back as
 * lists of texts. AddMarket fills a table's image and registers it, and the menu functions then
 * find it by market type in a shared registry. That registry is emptied before and after each
 * test, so a menu shows just the markets its own test added. The cases cover one market, the
 * groups across exchanges, and a whole class of markets.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/FixedText.h"
#include "comm/MarketImage.h"
#include "comm/MarketTables.h"
#include "comm/SubMarketCommands.h"
#include "grid/CTableBaseWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/CString.h"
#include "tests/grid/MenuTexts.h"

namespace marketmenu_test {

using Items = std::vector<std::string>;

struct SubMarket {
    WORD type;
    const char* name;  // both the record's and the display name
    short stocks;
    int command;
};

// Writes the entry at the given index without raising the header's count, so a caller can also
// fill a slot beyond the counted ones.
void Describe(const SubMarket& sub, MarketImage& image, int index) {
    CopyFixedText(image.subMarkets[index].name, kSubMarketNameLength, sub.name);
    CopyFixedText(image.subMarketNames[index], kSubMarketNameLength, sub.name);
    image.subMarkets[index].subMarketType = sub.type;
    image.subMarkets[index].stockCount = sub.stocks;
    image.subMarketCommands[index] = sub.command;
}

CMarketTable* AddMarket(WORD type, std::initializer_list<SubMarket> subMarkets) {
    auto table = std::make_unique<CMarketTable>(type);
    MarketImage& image = table->marketImage;
    // The post-increment passes the old count as the index and raises it for the next entry, so
    // the first sub-market lands in slot 0.
    for (const SubMarket& sub : subMarkets) Describe(sub, image, image.header.subMarketCount++);
    table->ResizeStocks(1);
    // The registry takes ownership here. The returned pointer is good until DestroyAllMarketTables
    // runs.
    return RegisterMarketTable(std::move(table));
}

Items Texts(CMenu& menu) { return gridtest::MenuTexts(menu, true); }

class MarketMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        DestroyAllMarketTables();
        menu_.CreatePopupMenu();
    }
    void TearDown() override { DestroyAllMarketTables(); }

    // Four of the seven entries exist to be left out or excluded: one has no stocks, one has no
    // name, one has command 0, and 0x1104 is named in the exclude list of the test.
    CMarketTable* AddShanghai() {
        return AddMarket(0x1100, {{0x1100, "指数", 5, 26637},
                                  {0x1101, " 贵金属 ", 3, 26638},
                                  {0x1102, "LIBOR", 2, 26639},
                                  {0x1103, "债券", 0, 26640},
                                  {0x1104, "基金", 4, 26641},
                                  {0x1105, "", 4, 26642},
                                  {0x1106, "权证", 4, 0}});
    }

    CMenu menu_;
};

TEST_F(MarketMenuTest, AMarketListsItsPopulatedSubMarketsUnderTheirShownNames) {
    AddShanghai();
    const std::vector<DWORD> exclude{0x1104};
    // The type 0x1107 still finds the table registered as 0x1100, so its last digit does not
    // count. 0x1101 gets the check mark. Its name is stored with blanks around it and is still
    // recognized and replaced by the shown name, as LIBOR is.
    EXPECT_TRUE(CTableBaseWnd::AppendSubMarketMenu(&menu_, 0x1107, 0x1101, &exclude));
    EXPECT_EQ(Texts(menu_), (Items{"指数 26637", "*上海黄金 26638", "现货黄金 26639"}));

    // No table, or a table without sub-markets, appends nothing.
    AddMarket(0x2100, {});
    EXPECT_FALSE(CTableBaseWnd::AppendSubMarketMenu(&menu_, 0x2100, 0xFFFF, nullptr));
    EXPECT_FALSE(CTableBaseWnd::AppendSubMarketMenu(&menu_, 0x8100, 0xFFFF, nullptr));
    EXPECT_EQ(menu_.GetMenuItemCount(), 3U);
}

TEST_F(MarketMenuTest, TheCrossExchangeGroupsAreMatchedByTheirLowBitsAndKeepTheirNames) {
    // Index 36 lies past the seven counted entries. The entry has no stocks, yet it is listed and
    // keeps the name LIBOR, unlike the same name in an ordinary market.
    Describe({0x1146, "LIBOR", 0, 26713}, AddShanghai()->marketImage, 36);
    AddAllStockGroups();
    const std::vector<DWORD> exclude{1};
    // The groups compare by their low bits: 0x2142 checks the group ending in 2 although its
    // market differs from 0x1140, and the exclude value 1 drops the A share group with command
    // 26708.
    EXPECT_TRUE(CTableBaseWnd::AppendSubMarketMenu(&menu_, 0x1140, 0x2142, &exclude));
    EXPECT_EQ(Texts(menu_), (Items{"所有指数 26707", "*所有B股 26709", "所有债券 26710", "所有基金 26711",
                                   "所有权证 26712", "LIBOR 26713"}));
}

TEST_F(MarketMenuTest, AClassListsEachMarketInTypeOrderWithSeparatorsAfterMarketsThatAddedItems) {
    // Registered from the highest type to the lowest, so the expected order shows that the menu
    // sorts by type. Market 0x1200 has no populated sub-market and must not leave a separator
    // behind.
    AddMarket(0x1300, {{0x1301, "c", 1, 26650}});
    AddMarket(0x1200, {{0x1201, "空", 0, 26645}});
    AddMarket(0x1100, {{0x1101, "a", 1, 26637}, {0x1102, "贵金属", 1, 26638}});
    struct Case {
        bool newColumn;
        bool separators;
        bool leading;
        Items items;
    };
    // Each case returns 4 because separators are counted along with the three items. When a new
    // column is asked for, its bar takes the place of the leading separator, as the second case
    // shows.
    const Case cases[] = {
        {false, true, false, {"a 26637", "上海黄金 26638", "-", "c 26650"}},
        {true, true, true, {"|a 26637", "上海黄金 26638", "-", "c 26650"}},
        {false, false, true, {"-", "a 26637", "上海黄金 26638", "c 26650"}},
    };
    for (const Case& c : cases) {
        CMenu menu;
        menu.CreatePopupMenu();
        EXPECT_EQ(CTableBaseWnd::AppendMarketClassMenu(&menu, 0x1000, c.newColumn, c.separators, c.leading), 4);
        EXPECT_EQ(Texts(menu), c.items);
    }
}

TEST_F(MarketMenuTest, AClassWithoutMarketsShowsNone) {
    AddMarket(static_cast<WORD>(0x8100), {{0x8101, "美元", 1, 26937}});
    // As a SHORT the class 0x8000 is negative, and it still has to match the market 0x8100. The
    // second class has no market: it returns 0 but appends a placeholder with id 0.
    EXPECT_EQ(CTableBaseWnd::AppendMarketClassMenu(&menu_, static_cast<SHORT>(0x8000), false, true, false), 1);
    EXPECT_EQ(CTableBaseWnd::AppendMarketClassMenu(&menu_, 0x5000, false, true, false), 0);
    EXPECT_EQ(Texts(menu_), (Items{"美元 26937", "无 0"}));
}

}  // namespace marketmenu_test
