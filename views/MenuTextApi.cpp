/*
 * Searches menus by item text: one function walks the positions in order, going into submenus
 * first if asked, and the other turns a match into its submenu.
 */
#include "views/MenuTextApi.h"

#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"

int FindMenuItemByText(CMenu* menu, const CString& text, bool exact, bool submenus) {
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        if (CMenu* sub = submenus ? menu->GetSubMenu(static_cast<int>(i)) : nullptr) {
            if (const int inner = FindMenuItemByText(sub, text, exact, submenus); inner != -1) return inner;
        }
        CString item;
        menu->GetMenuString(i, item, MF_BYPOSITION);
        item.Trim();
        if (exact ? item.CompareNoCase(text) == 0 : item.Find(text) >= 0) return static_cast<int>(i);
    }
    return -1;
}

CMenu* FindSubMenuByText(CMenu* menu, const CString& text) {
    // Submenus stay out of this search because a position found inside one would not be valid for
    // this menu's GetSubMenu.
    const int position = FindMenuItemByText(menu, text, true, false);
    return position < 0 ? nullptr : menu->GetSubMenu(position);
}
