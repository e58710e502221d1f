/*
 * Checks the two uses of BuildBlockMenu against block files written for each test. Given a menu,
 * it appends the blocks as items numbered from a base command; given a record and no menu, it
 * turns a command back into the block's name and market. Build and Resolve wrap the two uses. A
 * command means a position in the files, so both directions must see the same files, and changing
 * their order changes what a command stands for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/BlockFolder.h"
#include "formula/ViewParamBlock.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/CString.h"
#include "platform/sys/FileSystem.h"
#include "views/BlockMenuApi.h"

namespace blockmenu_test {

using Items = std::vector<std::string>;
using SubMenus = std::vector<std::unique_ptr<CMenu>>;

void WriteProgramFile(const CString& path, const std::string& content) {
    ASSERT_TRUE(plat::ReplaceFileContents(path.str(), content)) << path.str();
}

void WriteBlockFile(const char* name, const std::string& content) { WriteProgramFile(GetBlockFolderFile(name), content); }

void WriteSettingFile(const char* name, const std::string& content) {
    WriteProgramFile(GetAppPath(kPathSetting) + name, content);
}

// Each item as "text id" ("*" before a checked one), "-" for a separator
// and "text>" for a popup, whose items follow indented.
Items Describe(CMenu* menu, const std::string& indent = "") {
    Items items;
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        CString text;
        menu->GetMenuString(i, text, MF_BYPOSITION);
        const UINT state = menu->GetMenuState(i, MF_BYPOSITION);
        // A popup's state holds its item count in the high bits.
        if (state & MF_POPUP) {
            // The popup flag is tested first because of that count: a popup of eight items has 8
            // in the high byte, which is the same bit, 0x0800, as MF_SEPARATOR.
            items.push_back(indent + text.str() + ">");
            for (const std::string& item : Describe(menu->GetSubMenu(static_cast<int>(i)), indent + "  ")) {
                items.push_back(item);
            }
        } else if (state & MF_SEPARATOR) {
            items.push_back(indent + "-");
        } else {
            items.push_back(indent + ((state & MF_CHECKED) ? "*" : "") + text.str() + " " +
                            std::to_string(menu->GetMenuItemID(static_cast<int>(i))));
        }
    }
    return items;
}

class BlockMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        menu_.CreatePopupMenu();
        // The user's category lies between the two others to show that it is skipped without using
        // up numbers: 银行 and 钢铁 are first and second, and 上海 is third. The user's blocks are read
        // from the other file.
        WriteBlockFile("block.def", "[行业]\r\n银行=\r\n钢铁=\r\n[自定义板块]\r\n我的=\r\n[地区]\r\n上海=\r\n");
        WriteBlockFile("UsrDefblock.def", "[自定义板块]\r\nb1=\r\nb2=\r\nb3=\r\n");
    }

    int Build(int base, BOOL alternate = FALSE, LPCTSTR checkName = nullptr, LPCTSTR category = nullptr) {
        return BuildBlockMenu(nullptr, &menu_, base, &subMenus_, 241, alternate, checkName, category, "block.def");
    }
    // With no menu given, the argument that is otherwise the base carries the command to resolve.
    static int Resolve(ViewParamBlock& record, int command, int listKind) {
        return BuildBlockMenu(&record, nullptr, command, nullptr, listKind, FALSE, nullptr, nullptr, "block.def");
    }
    static ViewParamBlock StockPage(WORD marketType) {
        ViewParamBlock record;
        record.stockCode.marketType = marketType;
        return record;
    }

    SubMenus subMenus_;
    CMenu menu_;
};

TEST_F(BlockMenuTest, TheUserBlocksFollowASeparatorAtMostTwentyFromTheBaseOrItsAlternate) {
    std::string many = "[自定义板块]\r\n";
    // Two more than the twenty entries a listing takes, even before the self-selected block is
    // added in front.
    for (int i = 1; i <= 22; ++i) many += "b" + std::to_string(i) + "=\r\n";
    WriteBlockFile("UsrDefblock.def", many);
    struct Case {
        int base;
        BOOL alternate;
        int first;
    };
    // The alternate flag moves base 26237 to 27476 but leaves kAddToBlockCommand where it is.
    for (const Case& c :
         {Case{26237, FALSE, 26237}, Case{26237, TRUE, 27476}, Case{kAddToBlockCommand, TRUE, kAddToBlockCommand}}) {
        CMenu menu;
        menu.CreatePopupMenu();
        // The twenty are the self-selected block and b1 to b19; b20 to b22 are left out.
        EXPECT_EQ(BuildBlockMenu(nullptr, &menu, c.base, nullptr, 243, c.alternate, "b2", nullptr, "block.def"), 20);
        const Items items = Describe(&menu);
        // One more than the count returned, for the separator in front.
        ASSERT_EQ(items.size(), 21U) << c.base;
        EXPECT_EQ(items[0], "-");
        EXPECT_EQ(items[1], "自选板块 " + std::to_string(c.first));
        // Item 3 is offset 2, since the separator has no number: the self-selected block has
        // offset 0 and b1 has 1.
        EXPECT_EQ(items[3], "*b2 " + std::to_string(c.first + 2));
        EXPECT_EQ(items[20], "b19 " + std::to_string(c.first + 19));
    }
}

TEST_F(BlockMenuTest, TheSystemBlocksGetAPopupPerCategoryButTheUsersNumberedAcrossCategories) {
    // The result counts blocks only, not the popups or the first item with its separator.
    EXPECT_EQ(Build(26265, FALSE, "上海"), 3);
    EXPECT_EQ(Describe(&menu_), (Items{"系统板块... 29889", "-", "行业>", "  银行 26265", "  钢铁 26266", "地区>",
                                       "  *上海 26267"}));
    ASSERT_EQ(subMenus_.size(), 2U);
    // Position 2, after the first item and the separator. The list holds the same menu that is
    // shown, not a copy.
    EXPECT_EQ(subMenus_[0]->m_hMenu, menu_.GetSubMenu(2)->m_hMenu);

    // Without a list to take them, the popups stay with the menu.
    CMenu alternate;
    alternate.CreatePopupMenu();
    EXPECT_EQ(BuildBlockMenu(nullptr, &alternate, 26265, nullptr, 241, TRUE, nullptr, nullptr, "block.def"), 3);
    // Third from an alternate base of 27497. That is 1232 above the plain base, while the user
    // blocks move by 1239, so the two shifts cannot be shared.
    EXPECT_EQ(Describe(&alternate).back(), "  上海 27499");

    CMenu category;
    category.CreatePopupMenu();
    EXPECT_EQ(BuildBlockMenu(nullptr, &category, 26265, nullptr, 241, FALSE, nullptr, "地区", "block.def"), 1);
    // A named category puts its blocks straight into the menu and numbers them from the base, so
    // 上海 is 26265 here and 26267 in the full listing.
    EXPECT_EQ(Describe(&category), Items{"上海 26265"});
}

TEST_F(BlockMenuTest, EachListingNumbersFromItsOwnRangeAndTheFirstEndsWhereItsRangeEnds) {
    struct Case {
        int base;
        int first;
    };
    // Both 41223 and 41225 start numbering at 41237, so the first number need not be the base
    // passed in.
    for (const Case& c : {Case{26566, 26566}, Case{41223, 41237}, Case{41225, 41237}}) {
        CMenu menu;
        menu.CreatePopupMenu();
        EXPECT_EQ(BuildBlockMenu(nullptr, &menu, c.base, nullptr, 241, FALSE, nullptr, nullptr, "block.def"), 3);
        // Item 3 is the first block, after the top item, the separator and the popup's own line.
        EXPECT_EQ(Describe(&menu)[3], "  银行 " + std::to_string(c.first)) << c.base;
    }
    // A base that belongs to no listing adds nothing, not even the separator.
    EXPECT_EQ(Build(12345), 0);
    EXPECT_EQ(menu_.GetMenuItemCount(), 0U);

    // Blocks past the last command of the range would run other commands.
    std::string many = "[多]\r\n";
    // Names k0 to k301, two more than the range from 26265 can number. The last that fits is k299
    // at 26265 + 299 = 26564.
    for (int i = 0; i < 302; ++i) many += "k" + std::to_string(i) + "=\r\n";
    WriteBlockFile("block.def", many + "[后]\r\n晚=\r\n");
    EXPECT_EQ(Build(26265), 300);
    const Items items = Describe(&menu_);
    EXPECT_EQ(items.back(), "  k299 26564");
    // No popup is opened for the second category once the range is full.
    EXPECT_EQ(subMenus_.size(), 1U);
}

TEST_F(BlockMenuTest, ACommandResolvesToItsBlockAndTheMarketOfItsReportTab) {
    // The fields are parted by semicolons and the market is read from the last as hexadecimal, so
    // 1101 gives 0x1101. Two markets parted by a comma give no single answer.
    WriteSettingFile("ReportTab.ini", "[1000]\r\nb1=82;8300;1101\r\n自选板块=82;8300;1201\r\n银行=82;;8300;1105\r\n"
                                      "上海=82;8300;1101,1201\r\n");
    struct Case {
        int command;
        int listKind;
        const char* block;
        WORD market;
    };
    const Case cases[] = {
        {26238, 241, "b1", 0x1101},     // the user blocks after the self-selected one
        {26239, 241, "b2", 0x1201},     // no tab of its own: the self-selected block's
        {26265, 242, "银行", 0x1105},   // empty fields are dropped
        {26267, 242, "上海", 0x1102},   // several markets: the record's stays
    };
    for (const Case& c : cases) {
        // Starts from a market that the tab file does not contain, so a kept value can be told
        // from one that was set.
        ViewParamBlock record = StockPage(0x1102);
        EXPECT_EQ(Resolve(record, c.command, c.listKind), 1) << c.command;
        EXPECT_EQ(record.GetText(), c.block);
        EXPECT_EQ(record.stockCode.marketType, c.market) << c.command;
    }

    // The user's tab file, when it has the section, is read alone.
    WriteSettingFile("ReportTabUsr.ini", "[1000]\r\n自选板块=1;2;1103\r\n");
    ViewParamBlock record = StockPage(0x1102);
    EXPECT_EQ(Resolve(record, 26238, 241), 1);
    // The same command gave 0x1101 above. The user's file has no line for b1, so its self-selected
    // line decides, and b1 in the other file is not consulted.
    EXPECT_EQ(record.stockCode.marketType, 0x1103);
}

TEST_F(BlockMenuTest, ACommandOutsideItsListResolvesToNothing) {
    struct Case {
        int command;
        int listKind;
    };
    // The user list covers 26237 to 26240, the self-selected block and b1 to b3, and the system
    // list 26265 to 26267. The first three cases lie just outside these; the last is a valid
    // system command asked of another list.
    for (const Case& c : {Case{26236, 241}, Case{26241, 241}, Case{26268, 242}, Case{26265, 243}}) {
        ViewParamBlock record = StockPage(0x1102);
        EXPECT_EQ(Resolve(record, c.command, c.listKind), 0) << c.command;
        EXPECT_EQ(record.GetText(), "");
        // A failed lookup must leave the record as it was, so callers can keep using it.
        EXPECT_EQ(record.stockCode.marketType, 0x1102);
    }
    // With neither a menu to fill nor a record to set there is nothing to do, even for a command
    // that exists.
    EXPECT_EQ(BuildBlockMenu(nullptr, nullptr, 26238, nullptr, 241, FALSE, nullptr, nullptr, "block.def"), 0);
}

}  // namespace blockmenu_test
