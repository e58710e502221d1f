// The popups of the report strip's market and block buttons and the
// ranking orders, shown for the window that owns them.
#include <memory>
#include <vector>

#include "frame/CKxChildFrame.h"
#include "grid/CKxGridTable.h"
#include "grid/CTableBaseWnd.h"
#include "grid/RankingMenuItem.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/win/WinMessages.h"
#include "shell/MainFrameApi.h"
#include "views/BlockMenuApi.h"
#include "views/PageParts.h"
#include "widgets/CZelMenu.h"

namespace {

constexpr UINT kReportMenuTrackFlags = 0x801;
constexpr int kUserBlocksKind = 0x300;
constexpr int kSystemBlocksKind = 0x200;
// The block manager at the end of the block lists (their alternate
// commands, as the lists'): the user's blocks, the system blocks.
constexpr UINT kUserBlockManagerItem = 27475;
constexpr UINT kBlockManagerItem = 27496;
// Passed as the marked market when the page shown is not a market page, so that no sub-market is
// checked.
constexpr WORD kNoMarkedMarket = 0xFFFF;
constexpr char kBlockDefinitionFile[] = "block.def";
// Popup items start a new column every so many records.
constexpr int kColumnRecords = 15;
constexpr int kBarColumnRecords = 20;

PageParts* ActivePageOf(CWnd* owner) { return ActivePage(dynamic_cast<CKxChildFrame*>(owner)); }

// Tracking returns the chosen command instead of sending it, with 0 for a menu closed without a
// choice. The command then goes to the owner synchronously, while the caller's menu still exists.
// A null owner shows nothing, though the callers still return 1.
void TrackReportMenu(CMenu& menu, CWnd* owner, int x, int y) {
    if (owner == nullptr) return;
    const UINT chosen = TrackFramePopupMenu(owner->m_hWnd, menu.GetSafeHmenu(), x, y, kReportMenuTrackFlags);
    if (chosen != 0) owner->SendMessage(WM_COMMAND, chosen, 0);
}

// The sort the owner frame's table is in: the field, or -1.
struct RankingSort {
    // Stays -1 when the page has no table window or the table has no grid, which is how the menus
    // come up without a checked order.
    int field = -1;
    bool orderFlag = false;
};

// Number 3 with the text X reads "3、X".
CString RankingLabel(int number, const CString& text) {
    CString label;
    label.Format("%i、%s", number, text.GetString());
    return label;
}

// The ranking sort of the grid the owner frame's page shows.
RankingSort CurrentRankingSort(PageParts* page) {
    RankingSort sort;
    auto* table = page != nullptr ? dynamic_cast<CTableBaseWnd*>(page->TableWindow()) : nullptr;
    const CKxGridTable* grid = table != nullptr ? table->GetActiveTable() : nullptr;
    if (grid == nullptr) return sort;
    sort.field = grid->GetServerSortField();
    sort.orderFlag = grid->GetSortOrder() != 0;
    return sort;
}

// An entry can offer one field in two directions, command A asking with flagSet false and command
// B with true. Both field and direction must match, so at most one of the pair is checked.
UINT RankingCheck(const RankingMenuItem& item, const RankingSort& sort, bool flagSet) {
    return item.fieldId == sort.field && sort.orderFlag == flagSet ? MF_CHECKED : MF_UNCHECKED;
}

// Key 0 never breaks, or the menu would open with an empty column. With every at 15, keys 15 and
// 30 start a new column and key 16 does not.
UINT ColumnBreak(int key, int every, UINT flags) { return key != 0 && key % every == 0 ? flags : 0; }

// The records in place of the placeholder item of the update record.
void ExpandRankingItems(CCmdUI& update, const std::vector<RankingMenuEntry>& entries, int keys,
                        const RankingSort& sort) {
    CMenu* menu = update.m_pMenu;
    // The placeholders are removed by command id, from the update record's id upward: with id 100
    // and three keys, 100, 101 and 102 go. This has to happen before the inserts, which go by
    // position and start where the placeholder stood.
    for (int k = 0; k < keys; ++k) menu->DeleteMenu(update.m_nID + static_cast<UINT>(k), MF_BYCOMMAND);
    UINT index = update.m_nIndex;
    int number = 1;
    for (const RankingMenuEntry& entry : entries) {
        const RankingMenuItem& item = entry.item;
        const UINT breaks = ColumnBreak(entry.keyIndex, kColumnRecords, MF_MENUBREAK);
        // A command of 0 means the entry lacks that direction. It takes neither a position nor a
        // number, so the visible numbering has no gaps.
        if (item.commandA != 0) {
            menu->InsertMenu(index++, MF_BYPOSITION | MF_STRING | breaks | RankingCheck(item, sort, false),
                             static_cast<UINT_PTR>(item.commandA), RankingLabel(number++, item.TextA()));
        }
        if (item.commandB != 0) {
            menu->InsertMenu(index++, MF_BYPOSITION | MF_STRING | breaks | RankingCheck(item, sort, true),
                             static_cast<UINT_PTR>(item.commandB), RankingLabel(number++, item.TextB()));
        }
    }
    // The orders are set apart from the items after them.
    if (!entries.empty()) menu->InsertMenu(index++, MF_BYPOSITION | MF_SEPARATOR);
    // The frame's update loop steps to the next index after this handler, so the record must point
    // at the last item inserted. With the placeholder at 2 and four orders, the orders take 2 to
    // 5, the separator 6, and m_nIndex becomes 6. With no entries it steps back by one, so that
    // the item which moved into the placeholder's position is not skipped.
    update.m_nIndex = index - 1;
    // The item count has changed, and the loop would otherwise stop at the old end of the menu.
    update.m_nIndexMax = menu->GetMenuItemCount();
}

// Fills a popup of its own, so it needs no placeholder and no positions. Numbers run on over both
// commands: an entry with A and B followed by one with only B gives 1, 2 and 3.
void AppendRankingItems(CMenu& menu, const std::vector<RankingMenuEntry>& entries, const RankingSort& sort) {
    int number = 1;
    for (const RankingMenuEntry& entry : entries) {
        const RankingMenuItem& item = entry.item;
        if (item.commandA != 0) {
            const UINT breaks = ColumnBreak(entry.keyIndex, kBarColumnRecords, MF_MENUBARBREAK | MF_MENUBREAK);
            menu.AppendMenu(MF_STRING | breaks | RankingCheck(item, sort, false), static_cast<UINT_PTR>(item.commandA),
                            RankingLabel(number++, item.TextA()));
        }
        if (item.commandB != 0) {
            const UINT breaks = ColumnBreak(entry.keyIndex, kColumnRecords, MF_MENUBREAK);
            menu.AppendMenu(MF_STRING | breaks | RankingCheck(item, sort, true), static_cast<UINT_PTR>(item.commandB),
                            RankingLabel(number++, item.TextB()));
        }
    }
}

}  // namespace

// Builds the menu in two optional parts, first the sub-markets of the given markets and then the
// block list with its manager command. A kind other than the two block kinds leaves out the second
// part, and null markets leave out the first.
int CTableBaseWnd::ShowBlockMenu(int kind, int x, int y, CWnd* owner, const std::vector<WORD>* markets,
                                 const std::vector<DWORD>* exclude, const CString& text) {
    PageParts* view = ActivePageOf(owner);
    const ViewParamBlock* page = view != nullptr ? view->Record() : nullptr;
    CZelMenu menu;
    menu.CreatePopupMenu();
    bool appended = false;
    if (markets != nullptr) {
        // Bits 8 to 11 of the second word tell a market page: 0x8100 gives 0x100 and passes, while
        // a block page's 0x8200 gives 0x200 and marks no market.
        const bool marketPage = page != nullptr && (page->secondWord & 0x0F00) == 0x100;
        const WORD marked = marketPage ? page->stockCode.marketType : kNoMarkedMarket;
        for (const WORD market : *markets) {
            if (appended) menu.AppendMenu(MF_SEPARATOR, 0, "无");
            // Once a market has added an item the flag stays set, even if a later market adds
            // none. It decides on the separators here and on the new column for the blocks below.
            appended |= AppendSubMarketMenu(&menu, market, marked, exclude);
        }
    }
    CString title;
    // Stays 0 unless the kind is one of the block kinds, and so also serves as the test for the
    // block part.
    int firstCommand = 0;
    UINT manager = 0;
    const char* managerText = nullptr;
    if (kind == kUserBlocksKind) {
        title = "自定义板块";
        firstCommand = kUserBlockCommand;
        manager = kUserBlockManagerItem;
        managerText = "自定义板块管理...";
    } else if (kind == kSystemBlocksKind) {
        title = text.IsEmpty() ? CString("查看系统板块") : text;
        firstCommand = kSystemBlockCommand;
        manager = kBlockManagerItem;
        managerText = "系统板块管理...";
    }
    // The category popups live until the menu is done.
    std::vector<std::unique_ptr<CMenu>> subMenus;
    if (firstCommand != 0) {
        const bool blockPage = page != nullptr && (page->secondWord == 0x8200 || page->secondWord == 0x8300);
        // Only a page that shows a block has a name to pass on as the current one; for other pages
        // it is empty.
        const CString current = blockPage ? page->GetText() : CString();
        // Next to sub-markets the block list starts in a column of its own, behind a bar.
        if (appended) menu.AppendMenu(MF_SEPARATOR | MF_MENUBARBREAK);
        BuildBlockMenu(nullptr, &menu, firstCommand, &subMenus, kResolveUserBlock, TRUE, current, title,
                       kBlockDefinitionFile);
        if (menu.GetMenuItemCount() > 1) menu.DeleteMenu(0, MF_BYPOSITION);
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, manager, managerText);
    }
    TrackReportMenu(menu, owner, x, y);
    return 1;
}

// With an update record the orders are written into the menu being updated; without one they are
// shown as a popup at the point. Both ways use the same entries and the same current sort.
int CTableBaseWnd::ShowRankingMenu(int x, int y, CWnd* owner, CCmdUI* update, int flag) {
    (void)flag;
    const bool frameOwner = dynamic_cast<CKxChildFrame*>(owner) != nullptr;
    PageParts* view = ActivePageOf(owner);
    // A page frame without an active page has nothing to rank. An owner of another kind still gets
    // the menu, but with no order checked.
    if (frameOwner && view == nullptr) return 0;
    const RankingSort sort = CurrentRankingSort(view);
    int keys = 0;
    const std::vector<RankingMenuEntry> entries = ReadRankingMenuItems(&keys);
    if (update != nullptr) {
        // The popup item that holds the placeholder is no place for the
        // orders: they go where the placeholder itself is updated.
        if (update->m_pMenu == nullptr || update->m_pSubMenu != nullptr) return 0;
        ExpandRankingItems(*update, entries, keys, sort);
        return 1;
    }
    CZelMenu menu;
    menu.CreatePopupMenu();
    AppendRankingItems(menu, entries, sort);
    TrackReportMenu(menu, owner, x, y);
    return 1;
}
