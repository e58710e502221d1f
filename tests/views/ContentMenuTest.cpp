/*
 * Checks the menu of contents for split pages, the map from command ids to content items, and the
 * functions that copy or flatten such menus. BuildContentMenu makes the menu and the map once, as
 * global state that FindContentItem, GetContentMenu and BuildSplitMenu then read, and
 * FreeContentMenu drops them. FlattenMenu turns a menu tree into a flat list of records, which
 * lets the tests compare whole menus at once.
 */
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/afx/CMenu.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuStructs.h"
#include "platform/core/CRuntimeClass.h"
#include "views/ContentMenuApi.h"

namespace {

class ContentMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A menu still standing would make the build below do nothing, so it is freed first and
        // each test sees a fresh one.
        FreeContentMenu();
        BuildContentMenu();
    }
    void TearDown() override { FreeContentMenu(); }

    static std::vector<FlatMenuRecord> Flatten(CMenu* menu, short parent = 0, bool skipDisabled = false) {
        std::vector<FlatMenuRecord> records;
        int counter = 0;
        EXPECT_EQ(FlattenMenu(records, counter, menu, parent, skipDisabled), 1);
        // The counter started at 0 and must have moved on by one for each record written.
        EXPECT_EQ(counter, static_cast<int>(records.size()));
        return records;
    }
};

// One row of the table below: the command, then the name, view class and page record that its item
// must carry.
struct ExpectedItem {
    UINT id;
    const char* name;
    const char* viewClass;
    std::uint32_t pageWord;
    std::uint32_t secondWord;
    WORD marketType;
    const char* code;
};

TEST_F(ContentMenuTest, ItemsCarryTheirClassesAndRecordsFilledOneAfterTheOther) {
    // Fields an item does not name keep the value of the item before it.
    const ExpectedItem expected[] = {
        {40591, "沪深报价", "CViewReport", 130, 0x8100, 0x1101, "000001"},
        {40595, "外汇报价", "CViewReport", 130, 0x8100, 0x8100, "000001"},
        {40596, "行情报价表", "CViewReport", 130, 0x8100, 0x8100, "000001"},
        {40531, "行情报价表", "CViewReport", 130, 0x8100, 0x1101, "000001"},
        {40532, "排名报价表", "CViewReport", 272, 0x140, 0x1101, "000001"},
        {40533, "走势图", "CViewQuote", 96, 48, 0x1101, "000001"},
        {40534, "多日分时图", "CViewQuote", 115, 48, 0x1101, "000001"},
        {40536, "日线图", "CViewQuote", 105, 6, 0x1101, "000001"},
        {40537, "大盘分析", "CViewQuote", 17, 0, 0x1101, "1A0001"},
        {40538, "资讯索引", "CViewInfoIndex", 163, 0, 0, "000001"},
        {40539, "个股资料", "CViewInfo", 80, 96, 0, "000001"},
        {40584, "成交明细表", "CViewDetail", 97, 96, 0x1101, "000001"},
        {40585, "分价表", "CViewDetail", 98, 96, 0x1101, "000001"},
        {40586, "浏览器", "CViewInfo", 80, 28490, 0x1101, ""},
        {40541, "报价", "CViewRight", 0, 40000, 0x1101, "000001"},
        {40553, "股票信息", "CViewRight", 0, 40040, 0x1101, "000001"},
        {40554, "报价", "CViewRight", 0, 40012, 0x1101, "0001"},
        // A panel met again keeps its first id; the map holds its last item.
        {40542, "分笔明细", "CViewRight", 0, 40010, 0x1101, "9001"},
        {40543, "分价表", "CViewRight", 0, 40002, 0x1101, "9001"},
        {40580, "外汇信息", "CViewRight", 0, 40003, 0x1101, "9001"},
    };
    // As fields carry over, the order of the items matters: putting one in or moving it can change
    // what the items after it are expected to hold.
    for (const ExpectedItem& want : expected) {
        SCOPED_TRACE(want.id);
        const ContentItem* item = FindContentItem(want.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->commandId, want.id);
        EXPECT_EQ(item->name, want.name);
        EXPECT_EQ(item->viewClass, CRuntimeClass::FromName(want.viewClass));
        EXPECT_EQ(item->page.pageWord, want.pageWord);
        EXPECT_EQ(item->page.secondWord, want.secondWord);
        EXPECT_EQ(item->page.stockCode.marketType, want.marketType);
        EXPECT_EQ(item->page.CodeText(), want.code);
    }
    // The class comparison above would also hold with null on both sides, so one class is checked
    // to exist at all.
    EXPECT_NE(FindContentItem(40591)->viewClass, nullptr);
    // Zero and numbers that belong to no item must give null, even where their neighbours, such as
    // 40534 and 40536, are items.
    for (UINT none : {0u, 40535u, 40540u, 40612u}) EXPECT_EQ(FindContentItem(none), nullptr) << none;
}

TEST_F(ContentMenuTest, TheMenuListsReportsSingleItemsAndPanelGroupsInColumnsOfOrder) {
    const std::vector<FlatMenuRecord> records = Flatten(GetContentMenu(), 0);
    std::vector<std::pair<std::string, int>> top;
    std::map<int, std::vector<int>> groups;
    for (const FlatMenuRecord& record : records) {
        const int id = record.commandId;
        const int parent = record.parent;
        // Plain items at the top have the parent 0 passed in and popups have -1, so this takes
        // both. A positive parent is the popup's place in the menu counted from 1: 股票信息 is tenth,
        // so its panels are gathered under 10.
        if (parent <= 0) top.emplace_back(record.text, id);
        if (parent > 0) groups[parent].push_back(id);
        // Popups carry -1 as their id, so only real commands are held to the range.
        if (id > 0) {
            EXPECT_GE(static_cast<UINT>(id), kFirstContentId);
            EXPECT_LE(static_cast<UINT>(id), kLastContentId);
        }
    }
    const std::vector<std::pair<std::string, int>> wantTop = {
        {"行情报价表", -1}, {"走势图", 40533},   {"多日分时图", 40534}, {"日线图", 40536}, {"大盘分析", 40537},
        {"资讯索引", 40538}, {"个股资料", 40539}, {"成交明细表", 40584}, {"浏览器", 40586},   {"股票信息", -1},  {"港股信息", -1},
        {"股证信息", -1},   {"期货信息", -1},     {"外汇信息", -1},
    };
    // The map knows more than the menu shows: 40532 and 40585 are content items, yet no line here
    // or in the groups has them.
    EXPECT_EQ(top, wantTop);
    const std::map<int, std::vector<int>> wantGroups = {
        {1, {40591, 40592, 40593, 40594, 40595}},
        {10, {40541, 40542, 40543, 40544, 40545, 40546, 40547, 40548, 40549, 40550, 40551, 40552}},
        {11, {40554, 40542, 40543, 40544, 40555, 40556, 40557, 40558, 40559, 40560, 40561, 40562}},
        {12, {40566, 40542, 40543, 40544, 40567, 40568}},
        {13, {40572, 40573, 40543, 40544, 40574, 40575}},
        {14, {40579, 40542, 40544}},
    };
    // The same id may stand in several groups, as a panel met again is not numbered anew: 40544 is
    // in all five panel groups.
    EXPECT_EQ(groups, wantGroups);
    // The popups are content items too.
    for (UINT popup : {40596u, 40553u, 40563u, 40569u, 40576u, 40580u}) EXPECT_NE(FindContentItem(popup), nullptr) << popup;
}

TEST_F(ContentMenuTest, TheUnitMenuEndsWithTheContentMenuBuiltOnce) {
    CMenu* content = GetContentMenu();
    ASSERT_NE(content, nullptr);
    const HMENU handle = content->GetSafeHmenu();
    CMenu* items = GetUnitMenu()->GetSubMenu(0);
    ASSERT_NE(items, nullptr);
    // The content menu must come last, so it is looked for at the end and not at a fixed position.
    const int last = static_cast<int>(items->GetMenuItemCount()) - 1;
    CString text;
    items->GetMenuString(static_cast<UINT>(last), text, MF_BYPOSITION);
    EXPECT_EQ(text, "插入内容");
    // Equal handles mean that the content menu itself hangs there, not a copy of it.
    EXPECT_EQ(items->GetSubMenu(last)->GetSafeHmenu(), handle);

    // A second split page builds nothing again.
    const ContentItem* item = FindContentItem(40533);
    BuildContentMenu();
    EXPECT_EQ(GetContentMenu()->GetSafeHmenu(), handle);
    // The same address shows that the map was left alone too, so item pointers stay good when
    // another page calls the build.
    EXPECT_EQ(FindContentItem(40533), item);
}

TEST_F(ContentMenuTest, TheSixteenthItemStartsASecondColumn) {
    CMenu menu;
    menu.CreatePopupMenu();
    // One more than a column holds, so that exactly one break is expected.
    for (UINT id = 1; id <= 16; ++id) AppendContentEntry(menu, id, "项");
    for (UINT position = 0; position < 16; ++position) {
        const bool breaks = (menu.GetMenuState(position, MF_BYPOSITION) & MF_MENUBARBREAK) != 0;
        // Positions count from 0, so 0 to 14 fill the first column and position 15, the sixteenth
        // item, opens the next.
        EXPECT_EQ(breaks, position == 15) << position;
    }
}

TEST_F(ContentMenuTest, FlatteningWritesSeparatorsPopupsAndParents) {
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, 3, "丙");
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 1, "甲");
    menu.AppendMenu(MF_STRING | MF_GRAYED, 2, "乙");
    menu.AppendMenu(MF_SEPARATOR);
    // The handle is detached because the popup now belongs to the menu; otherwise the destructor
    // of sub would destroy it as well.
    menu.AppendMenu(MF_POPUP, static_cast<UINT_PTR>(sub.Detach().value), "子");

    // Holds only what is compared. The text becomes a std::string so that equality looks at
    // characters, and of the state only the grayed bit is kept.
    struct Flat {
        std::string text;
        int id;
        int parent;
        bool grayed;
        bool operator==(const Flat&) const = default;
    };
    auto flat = [](const std::vector<FlatMenuRecord>& records) {
        std::vector<Flat> out;
        for (const FlatMenuRecord& r : records) out.push_back({r.text, r.commandId, r.parent, (r.state & MF_GRAYED) != 0});
        return out;
    };
    // Items and separators take the parent passed in, here 7. A popup has -1 for both numbers, and
    // its items point to its place counted from 1: 子 is fourth, so 丙 has parent 4.
    EXPECT_EQ(flat(Flatten(&menu, 7)), (std::vector<Flat>{
                                           {"甲", 1, 7, false}, {"乙", 2, 7, true}, {"-", 0, 7, false},
                                           {"子", -1, -1, false}, {"丙", 3, 4, false}}));
    // Leaving out the grayed item does not renumber: 子 is now the third record, but 丙 still has
    // parent 4, since the place in the menu counts.
    EXPECT_EQ(flat(Flatten(&menu, 7, true)), (std::vector<Flat>{
                                                 {"甲", 1, 7, false}, {"-", 0, 7, false}, {"子", -1, -1, false},
                                                 {"丙", 3, 4, false}}));

    std::vector<FlatMenuRecord> none;
    int counter = 5;
    EXPECT_EQ(FlattenMenu(none, counter, nullptr, 0, false), 0);
    // A null menu is reported by the 0 and must not move a counter that the caller has already
    // brought to 5.
    EXPECT_EQ(counter, 5);
}

TEST_F(ContentMenuTest, ASplitMenuIsADeepCopyReplacedByTheNextOne) {
    CMenu* copy = BuildSplitMenu();
    ASSERT_NE(copy, nullptr);
    // A new top menu alone could still share its popups, so the handle of the first popup is
    // compared as well further down.
    EXPECT_NE(copy->GetSafeHmenu(), GetContentMenu()->GetSafeHmenu());
    const std::vector<FlatMenuRecord> original = Flatten(GetContentMenu());
    const std::vector<FlatMenuRecord> copied = Flatten(copy);
    ASSERT_EQ(copied.size(), original.size());
    for (std::size_t i = 0; i < copied.size(); ++i) {
        // Compared by characters, as the two records hold their texts at different addresses.
        EXPECT_STREQ(copied[i].text, original[i].text);
        EXPECT_EQ(int{copied[i].commandId}, int{original[i].commandId});
        EXPECT_EQ(int{copied[i].parent}, int{original[i].parent});
    }
    // Taken before the next build, because that one destroys this copy with its popups. After it,
    // copy must not be used again.
    const HMENU firstSub = copy->GetSubMenu(0)->GetSafeHmenu();
    EXPECT_NE(firstSub, GetContentMenu()->GetSubMenu(0)->GetSafeHmenu());
    BuildSplitMenu();
    EXPECT_FALSE(::IsMenu(firstSub));

    FreeContentMenu();
    // The split menu is copied from the content menu, so once that is freed there is nothing to
    // copy and the result is null.
    EXPECT_EQ(BuildSplitMenu(), nullptr);
    // Freeing empties the map as well as the menu, so item pointers must not be kept across it.
    EXPECT_EQ(FindContentItem(40533), nullptr);
}

}  // namespace
