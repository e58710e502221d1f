/*
 * Fills the navigator bar's block tree from registered markets and a block definition file, then
 * compares the whole tree as indented text. The bar reaches the menu builders through function
 * pointers in the shell services, so the fixture installs them before each test and resets them
 * afterwards. Markets, stock groups and the file must all be in place before FillBlockTree is
 * called, as the tree is built from what exists at that moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/FixedText.h"
#include "comm/MarketImage.h"
#include "comm/MarketTables.h"
#include "comm/SubMarketCommands.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "grid/CTableBaseWnd.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CTreeCtrl.h"
#include "platform/base/WinTypes.h"
#include "platform/controls/TreeViewStructs.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WinStyles.h"
#include "shell/CDlgToolBarNavigator.h"
#include "shell/ShellServices.h"
#include "tests/support/ui/UiTest.h"
#include "views/BlockMenuApi.h"

namespace navigatormenus_test {

using Entries = std::vector<std::string>;

// The table's type is the sub-market's with the last hex digit cleared, so 0x1201 belongs to table
// 0x1200. The stock count only has to be above 0, because sub-markets without stocks are left out
// of the menus.
void AddOneSubMarket(WORD type, const char* name, int command) {
    auto table = std::make_unique<CMarketTable>(static_cast<WORD>(type & 0xFFF0));
    MarketImage& image = table->marketImage;
    image.header.subMarketCount = 1;
    CopyFixedText(image.subMarketNames[0], kSubMarketNameLength, name);
    image.subMarkets[0].subMarketType = type;
    image.subMarkets[0].stockCount = 10;
    image.subMarketCommands[0] = command;
    table->ResizeStocks(1);
    RegisterMarketTable(std::move(table));
}

// Each entry as its text and data, indented by its depth.
Entries TreeEntries(CTreeCtrl* tree, HTREEITEM parent, const std::string& indent = "") {
    Entries entries;
    for (HTREEITEM item = tree->GetChildItem(parent); item; item = tree->GetNextSiblingItem(item)) {
        entries.push_back(indent + tree->GetItemText(item).str() + " " +
                          std::to_string(static_cast<int>(tree->GetItemData(item))));
        for (const std::string& child : TreeEntries(tree, item, indent + "  ")) entries.push_back(child);
    }
    return entries;
}

class NavigatorMenusTest : public testsupport::UiTest {
protected:
    // The function-local static makes the registration run once per process, even when the suite
    // is set up again in a repeated run.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }
    void SetUp() override {
        UiTest::SetUp();
        // These two pointers are the link between the navigator and the code that builds its
        // menus.
        GetShellServices().buildSubMarketMenu = &CTableBaseWnd::AppendSubMarketMenu;
        GetShellServices().buildBlockMenu = &BuildBlockMenu;
        DestroyAllMarketTables();
    }
    void TearDown() override {
        // Assigning a fresh object clears each hook at once, so a later test cannot call builders
        // installed here.
        GetShellServices() = ShellServices();
        DestroyAllMarketTables();
        UiTest::TearDown();
    }
};

TEST_F(NavigatorMenusTest, TheBlockTreeListsTheMarketClassificationsAndTheSystemBlocks) {
    AddOneSubMarket(0x1101, "上证A股", 26638);
    AddOneSubMarket(0x1201, "深证A股", 26641);
    AddOneSubMarket(0x4001, "商品期货", 26576);
    AddAllStockGroups();
    // The file has to exist before the tree is filled. Its first section becomes a branch with the
    // block below it. The second section's own block does not appear in the tree, where that
    // heading carries a single fixed entry instead.
    ASSERT_TRUE(plat::ReplaceFileContents(GetBlockFolderFile("block.def").str(),
                                          "[行业]\r\n银行=\r\n[自定义板块]\r\n我的=\r\n"));

    CFrameWnd* frame = MakeFrame(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 500});
    ASSERT_NE(frame, nullptr);
    auto* bar = new CDlgToolBarNavigator;
    ASSERT_TRUE(bar->Create(frame, MAKEINTRESOURCE(CDlgToolBarNavigator::kTemplateId),
                            WS_CHILD | WS_VISIBLE | CDlgToolBarNavigator::kBarStyle, CDlgToolBarNavigator::kBarId));
    // The count is 1 although the tree has three top-level branches, so it is not a number of
    // entries.
    ASSERT_EQ(bar->FillBlockTree(), 1);

    CTreeCtrl* tree = bar->GetBlockTree();
    // The first branch joins the three markets' entries with the groups added by
    // AddAllStockGroups. Headings carry the data 0, -1 or 241, and the entries below them a
    // command id.
    EXPECT_EQ(TreeEntries(tree, TVI_ROOT), (Entries{"系统分类 0",         "  上证A股 26638",  "  深证A股 26641",
                                                "  商品期货 26576",   "  所有指数 26707", "  所有A股 26708",
                                                "  所有B股 26709",    "  所有债券 26710", "  所有基金 26711",
                                                "  所有权证 26712",   "系统板块 0",       "  系统板块... 29889",
                                                "  行业 -1",          "    银行 26265",   "自定义板块 241",
                                                "  自选板块 26237"}));
    // Destroying the frame takes the bar and its tree with it, so tree must not be used after
    // this.
    frame->DestroyWindow();
}

}  // namespace navigatormenus_test
