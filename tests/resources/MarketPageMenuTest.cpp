#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/afx/MenuResources.h"
#include "platform/afx/MenuStructs.h"

namespace {

// The commands of a menu resource in order, popups and separators left
// out, without the given ones.
std::vector<UINT> Commands(UINT id, const std::vector<UINT>& without) {
    const plat::MenuResources::Menu* menu = plat::MenuResources::FindMenu(id);
    EXPECT_NE(menu, nullptr) << id;
    std::vector<UINT> commands;
    if (menu == nullptr) return commands;
    for (std::size_t i = 0; i < menu->count; ++i) {
        const MENUTEMPLATEITEM& item = menu->items[i];
        if ((item.flags & MF_POPUP) != 0 || item.id == 0 || std::ranges::find(without, item.id) != without.end()) continue;
        commands.push_back(item.id);
    }
    return commands;
}

}  // namespace

// The chart page menus of the other market classes offer what the stock
// pages offer, in the same order, but the stock-class tools; the futures
// intraday menu adds 总持指标.
TEST(MarketPageMenuTest, TheOtherClassesChartMenusFollowTheStockPagesMenus) {
    struct Family {
        UINT stockMenu;
        std::vector<UINT> copies;
        std::vector<UINT> stockOnly;
    };
    // 信息地雷, 大单, 江恩正方, 江恩六角, 星空图.
    const Family families[] = {
        {24301, {24302, 24303, 24305}, {29875, 28408, 30074, 30075, 30024}},
        {24401, {24402, 24403, 24405}, {29875, 30074, 30075, 30024}},
    };
    constexpr UINT kOpenInterest = 28406;
    for (const Family& family : families) {
        const std::vector<UINT> expected = Commands(family.stockMenu, family.stockOnly);
        ASSERT_FALSE(expected.empty()) << family.stockMenu;
        for (const UINT copy : family.copies) EXPECT_EQ(Commands(copy, {kOpenInterest}), expected) << copy;
    }
}
