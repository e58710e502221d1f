/*
 * Reads a menu as a list of pages, turning each usable item with an action after its "?" into a
 * page record with a command and a title. AppendMenuPages goes through the items in order, has the
 * text split and its numbers parsed, then picks the stock: the index's own for a page that names
 * its index, else the caller's. Results are added behind what the vector already holds.
 */
#include "views/PageMenuItemsApi.h"

#include <cstdlib>

#include "chart/core/PageLayout.h"
#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/CString.h"

namespace {

// The action after the last "?" of the item's text; empty without one.
CString ActionOf(CMenu* menu, UINT position) {
    CString text;
    menu->GetMenuString(position, text, MF_BYPOSITION);
    // From "A?3;16\tF3" this takes "3;16\tF3"; the key text does no harm, as the number parsing
    // stops at the tab.
    const int mark = text.ReverseFind('?');
    return mark < 0 ? CString() : text.Mid(mark + 1);
}

CString TitleOf(CMenu* menu, UINT position) {
    CString text;
    menu->GetMenuString(position, text, MF_BYPOSITION);
    for (const char end : {'?', '\t'}) {
        if (const int mark = text.Find(end); mark >= 0) text = text.Left(mark);
    }
    return text;
}

bool IsPageItem(CMenu* menu, UINT position) {
    const UINT state = menu->GetMenuState(position, MF_BYPOSITION);
    // The submenu test matters for the flags too: a popup's state carries its item count in the
    // high byte, and eight items would read as MF_SEPARATOR.
    return menu->GetSubMenu(static_cast<int>(position)) == nullptr && (state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) == 0;
}

}  // namespace

PageActionText ParsePageActionText(const CString& text) {
    PageActionText action;
    const int mark = text.Find(';');
    // "12;5" gives type 12 and parameter 5, "12" no parameter, and "12;" a parameter of 0. Text
    // that is no number gives type 0.
    action.type = std::atoi(mark < 0 ? text : text.Left(mark));
    if (mark >= 0) {
        action.hasParameter = true;
        action.parameter = static_cast<std::uint32_t>(std::strtoul(text.Mid(mark + 1), nullptr, 10));
    }
    return action;
}

int AppendMenuPages(CMenu* menu, const StockCode* stock, std::vector<PageMenuEntry>* pages) {
    if (menu == nullptr || pages == nullptr) return 0;
    int appended = 0;
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        if (!IsPageItem(menu, i)) continue;
        const CString action = ActionOf(menu, i);
        if (action.IsEmpty()) continue;
        const PageActionText parsed = ParsePageActionText(action);
        PageMenuEntry entry;
        entry.record.Clear();
        entry.record.pageWord = static_cast<std::uint32_t>(parsed.type);
        // Without a parameter the second word stays as Clear left it.
        if (parsed.hasParameter) entry.record.secondWord = parsed.parameter;
        if (pageword::NamesItsIndex(entry.record.pageWord)) {
            const CStockInfo* index = FindIndexStock(static_cast<int>(entry.record.pageWord));
            if (index == nullptr) continue;
            entry.record.stockCode = index->code;
        } else if (stock != nullptr) {
            entry.record.stockCode = *stock;
        }
        entry.command = static_cast<WORD>(menu->GetMenuItemID(static_cast<int>(i)));
        entry.title = TitleOf(menu, i);
        pages->push_back(entry);
        ++appended;
    }
    return appended;
}
