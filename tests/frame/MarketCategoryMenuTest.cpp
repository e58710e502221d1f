/*
 * Checks how a placeholder in a popup menu is replaced by the categories of the registered market
 * tables. AddCategoryMarket turns short rows into a table, Update plays the part of the menu's
 * command update for one placeholder, and Items renders the resulting menu as strings to compare.
 * The lists are built from the tables registered at the time of the call, so the tables come
 * first; they are process-wide and are destroyed before and after each test.
 */
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/FixedText.h"
#include "comm/MarketImage.h"
#include "comm/MarketTables.h"
#include "foundation/AppPath.h"
#include "foundation/BlockFolder.h"
#include "frame/MarketCategoryMenuApi.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/CString.h"
#include "platform/sys/CFile.h"
#include "tests/support/TestEnvironment.h"

namespace frametest {
namespace {

// command is the menu id that the category's item is expected to carry.
struct Category {
    WORD code;
    const char* name;
    short stocks;
    int command;
};

void AddCategoryMarket(WORD type, std::initializer_list<Category> categories) {
    auto table = std::make_unique<CMarketTable>(type);
    MarketImage& image = table->marketImage;
    for (const Category& category : categories) {
        // The old count is the free slot. Names, records and commands are parallel arrays, so one
        // index has to serve all three.
        const int index = image.header.subMarketCount++;
        CopyFixedText(image.subMarketNames[index], kSubMarketNameLength, category.name);
        image.subMarkets[index].subMarketType = category.code;
        image.subMarkets[index].stockCount = category.stocks;
        image.subMarketCommands[index] = category.command;
    }
    RegisterMarketTable(std::move(table));
}

// One item as "text id", "-" for a separator, "~" before a grey one.
std::string ItemText(const CMenu& menu, UINT position) {
    const UINT state = menu.GetMenuState(position, MF_BYPOSITION);
    // Separators are told apart first, since they have no text to show.
    if (state & MF_SEPARATOR) return "-";
    CString text;
    menu.GetMenuString(position, text, MF_BYPOSITION);
    const std::string grey = (state & MF_GRAYED) ? "~" : "";
    return grey + text.str() + " " + std::to_string(menu.GetMenuItemID(static_cast<int>(position)));
}

std::vector<std::string> Items(const CMenu& menu) {
    std::vector<std::string> items(menu.GetMenuItemCount());
    for (UINT i = 0; i < items.size(); ++i) items[i] = ItemText(menu, i);
    return items;
}

class MarketCategoryMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        DestroyAllMarketTables();
        menu_.CreatePopupMenu();
    }
    void TearDown() override { DestroyAllMarketTables(); }

    // The update of the placeholder at its position in the menu; the item
    // the walk goes on after.
    UINT Update(UINT id, void (*list)(CCmdUI*)) {
        CCmdUI update;
        update.m_nID = id;
        update.m_pMenu = &menu_;
        for (UINT i = 0; i < menu_.GetMenuItemCount(); ++i) {
            // The list function works by position, so the placeholder's index is looked up from
            // its id.
            if (menu_.GetMenuItemID(static_cast<int>(i)) == id) update.m_nIndex = i;
        }
        update.m_nIndexMax = menu_.GetMenuItemCount();
        list(&update);
        // The walk over the menu is bounded by this count, so a list function that adds or removes
        // items has to keep it in step with the menu.
        EXPECT_EQ(update.m_nIndexMax, menu_.GetMenuItemCount());
        return update.m_nIndex;
    }

    CMenu menu_;
};

TEST_F(MarketCategoryMenuTest, ExchangeCategoriesLeaveOutIndexesEmptyOnesAndWholeExchanges) {
    // Of these four only 0x1101 stays: 0x1100 is the index, 0x1142 is left out despite its 3
    // stocks, and 0x1103 has none.
    AddCategoryMarket(0x1100, {{0x1101, "上证A股", 5, 501}, {0x1100, "上证指数", 3, 502}, {0x1142, "组合", 3, 503},
                               {0x1103, "上证B股", 0, 504}});
    AddCategoryMarket(0x1200, {{0x1200, "深圳", 9, 511}, {0x120E, "深圳全部", 9, 512}, {0x1201, "深证A股", 4, 513}});
    menu_.AppendMenu(MF_STRING, 1, "前");
    menu_.AppendMenu(MF_STRING, 30048, "无");
    // One item became three, so 深证A股 sits at position 3. The separator stands between the two
    // exchanges and not after the last.
    EXPECT_EQ(Update(30048, &ListExchangeCategories), 3U);
    EXPECT_EQ(Items(menu_), (std::vector<std::string>{"前 1", "上证A股 501", "-", "深证A股 513"}));
}

TEST_F(MarketCategoryMenuTest, CategoriesWithoutStocksLeaveOneGreyItem) {
    AddCategoryMarket(0x1100, {{0x1101, "上证A股", 0, 501}});
    menu_.AppendMenu(MF_STRING, 30048, "无");
    // With nothing to list, the placeholder keeps its text and id and turns grey.
    Update(30048, &ListExchangeCategories);
    EXPECT_EQ(Items(menu_), (std::vector<std::string>{"~无 30048"}));
}

TEST_F(MarketCategoryMenuTest, HongKongCategoriesGoWhereThePlaceholderWas) {
    AddCategoryMarket(0x2100, {{0x2101, "主板", 4, 601}, {0x2102, "创业板", 0, 602}});
    AddCategoryMarket(0x2200, {{0x2201, "权证", 2, 611}});
    menu_.AppendMenu(MF_STRING, 30049, "无");
    menu_.AppendMenu(MF_STRING, 2, "后");
    // 创业板 has no stocks and is left out. The index ends at 3, the menu's last position, which is 后
    // and not the last inserted item at 2.
    EXPECT_EQ(Update(30049, &ListHongKongCategories), 3U);
    EXPECT_EQ(Items(menu_), (std::vector<std::string>{"主板 601", "-", "权证 611", "后 2"}));

    CMenu all;
    all.CreatePopupMenu();
    // This function appends without separators and without looking at stock counts, so 创业板 appears
    // here; it answers 1 when there were tables to list and 0 when there were none.
    EXPECT_EQ(AppendMarketCategoryItems(&all), 1);
    EXPECT_EQ(Items(all), (std::vector<std::string>{"主板 601", "创业板 602", "权证 611"}))
        << "whatever their stock counts";
    DestroyAllMarketTables();
    EXPECT_EQ(AppendMarketCategoryItems(&all), 0);
}

TEST_F(MarketCategoryMenuTest, FuturesCategoriesEndWithTheMarketAndTheUsersClasses) {
    menu_.AppendMenu(MF_STRING, 30036, "期货");
    // Without a futures table the placeholder stays under its own id and just changes its text.
    Update(30036, &ListFuturesCategories);
    EXPECT_EQ(Items(menu_), (std::vector<std::string>{"服务端不支持期货数据源 30036"}));

    // 上期所 is the one row listed as a category: 0x4002 has stocks but no name, and 0x4000 is the
    // market itself, which gets its own item further down even with no stocks.
    AddCategoryMarket(0x4000, {{0x4000, "期货", 0, 700}, {0x4001, "上期所", 3, 701}, {0x4002, "", 3, 702}});
    {
        // The inner block closes the file before the update reads it.
        CFile file(GetAppPath(kPathBlock) + kUserBlockDefinitions, CFile::modeCreate | CFile::modeWrite);
        const std::string text = "[@期货特别分类@]\n金属=\n农产品=\n";
        file.Write(text.data(), static_cast<UINT>(text.size()));
    }
    // The first update changed the placeholder's text, so a fresh one is put in for the second.
    menu_.DeleteMenu(0, MF_BYPOSITION);
    menu_.AppendMenu(MF_STRING, 30036, "期货");
    // Seven items now fill positions 0 to 6. The two user classes take consecutive ids in file
    // order, 26579 and 26580, and a closing separator follows them.
    EXPECT_EQ(Update(30036, &ListFuturesCategories), 6U);
    EXPECT_EQ(Items(menu_), (std::vector<std::string>{"上期所 701", "-", "期货 26576", "-", "金属 26579", "农产品 26580",
                                                      "-"}));
}

}  // namespace
}  // namespace frametest
