/*
 * Tests CTableBaseWnd::ShowRankingMenu in two uses: with a null CCmdUI it shows a popup for an
 * owner window, and with a CCmdUI it expands a placeholder inside an existing menu. Tests that
 * need records first write them to the default profile with WriteRecords, because the menu items
 * are built from there. The popup runs without a user: a modal hook notes its items and answers
 * for the menu.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "comm/FixedText.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "grid/CTableBaseWnd.h"
#include "grid/RankingMenuItem.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/win/ModalHook.h"
#include "tests/grid/GridFixture.h"
#include "tests/grid/MenuTexts.h"

namespace rankingmenu_test {

using Items = std::vector<std::string>;

class RankingMenuTest : public gridtest::GridFixture {
protected:
    // Records k = 0..count-1: field 100 + k, commands 1000 + 2k and 1001 + 2k.
    static void WriteRecords(int count) {
        // Writing replaces the keys 项0 to 项(count-1) and removes none, so a smaller count after a
        // larger one leaves the later records in place.
        for (int k = 0; k < count; ++k) {
            RankingMenuItem item;
            item.fieldId = 100 + k;
            item.commandA = 1000 + 2 * k;
            item.commandB = 1001 + 2 * k;
            CopyFixedText(item.textA, RankingMenuItem::kTextLength, "升" + std::to_string(k));
            CopyFixedText(item.textB, RankingMenuItem::kTextLength, "降" + std::to_string(k));
            WriteIniStruct("排名菜单项目", ("项" + std::to_string(k)).c_str(), &item, sizeof item,
                           GetDefaultProfileFile());
        }
    }

    static Items Texts(CMenu& menu) { return gridtest::MenuTexts(menu, false); }

    // The popup's items; the menu chooses nothing.
    Items ShownPopup() {
        Items shown;
        // The hook has to be in scope when ShowRankingMenu runs. It returns nullopt for other
        // modal requests, which leaves them to their usual handling.
        plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
            shown = Texts(*CMenu::FromHandle(request.menu));
            return 0;
        });
        CWnd* owner = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}));
        EXPECT_EQ(CTableBaseWnd::ShowRankingMenu(10, 10, owner, nullptr, 0), 1);
        return shown;
    }
};

TEST_F(RankingMenuTest, LongRankingPopupsStartNewColumns) {
    WriteRecords(21);
    const Items items = ShownPopup();
    // Each record gives two entries: item 2k is 升k and item 2k+1 is 降k, numbered from 1. Item 30
    // is therefore record 15's 升 entry with number 31.
    ASSERT_EQ(items.size(), 42u);
    EXPECT_EQ(items[0], "1、升0");
    EXPECT_EQ(items[1], "2、降0");
    // The sixteenth record's second entry, the twenty-first's first.
    EXPECT_EQ(items[30], "31、升15");
    // The unmarked neighbours at 30 and 41 pin the marks to exactly items 31 and 40.
    EXPECT_EQ(items[31], "/32、降15");
    EXPECT_EQ(items[40], "|41、升20");
    EXPECT_EQ(items[41], "42、降20");
}

TEST_F(RankingMenuTest, WithoutRecordsThePopupIsEmpty) { EXPECT_TRUE(ShownPopup().empty()); }

TEST_F(RankingMenuTest, ThePlaceholderIsReplacedByTheOrders) {
    WriteRecords(2);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 1, "前");
    menu.AppendMenu(MF_STRING, 500, "排名占位");
    menu.AppendMenu(MF_STRING, 2, "后");
    CCmdUI update;
    update.m_pMenu = &menu;
    update.m_nID = 500;
    update.m_nIndex = 1;
    EXPECT_EQ(CTableBaseWnd::ShowRankingMenu(0, 0, nullptr, &update, 0), 1);
    EXPECT_EQ(Texts(menu), (Items{"前", "1、升0", "2、降0", "3、升1", "4、降1", "-", "后"}));
    // The index moves to the separator, the last item inserted, so a caller that adds one goes on
    // at 后, position 6. The maximum is the new item count: 3 - 1 + 5 = 7.
    EXPECT_EQ(update.m_nIndex, 5u);
    EXPECT_EQ(update.m_nIndexMax, 7u);
}

// The frame's menu update visits a popup item by its submenu's first
// command: the popup "排名菜单" holding the placeholder is left as it is,
// and the walk goes on to the items after it (it spun on the item before).
TEST_F(RankingMenuTest, ThePopupHoldingThePlaceholderIsLeftAsItIs) {
    // The run with 0 comes first because WriteRecords cannot take records away again.
    for (const int records : {0, 2}) {
        SCOPED_TRACE(records);
        WriteRecords(records);
        CMenu menu;
        menu.CreatePopupMenu();
        CMenu orders;
        orders.CreatePopupMenu();
        orders.AppendMenu(MF_STRING, 500, "排名占位");
        menu.AppendMenu(MF_STRING, 1, "前");
        // Detach hands the handle over to the parent menu; otherwise the destructor of orders
        // would destroy a submenu still in use.
        menu.AppendMenu(MF_POPUP, static_cast<UINT_PTR>(orders.Detach().value), "排名菜单");
        menu.AppendMenu(MF_STRING, 2, "后");
        CCmdUI update;
        update.m_pMenu = &menu;
        // The submenu pointer marks this item as a popup. Its command 500 is the same as the plain
        // placeholder's, so the id alone cannot tell the two apart.
        update.m_pSubMenu = menu.GetSubMenu(1);
        update.m_nID = 500;
        update.m_nIndex = 1;
        update.m_nIndexMax = 3;
        EXPECT_EQ(CTableBaseWnd::ShowRankingMenu(0, 0, nullptr, &update, 0), 0);
        EXPECT_EQ(Texts(menu), (Items{"前", "排名菜单", "后"}));
        EXPECT_EQ(Texts(*menu.GetSubMenu(1)), (Items{"排名占位"}));
        EXPECT_EQ(update.m_nIndex, 1u);
    }
}

}  // namespace rankingmenu_test
