#pragma once
// Menus as lists of texts, for the grid's menu tests.

#include <string>
#include <vector>

#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/CString.h"

namespace gridtest {

// Each item as its text, followed by " id" when asked; "*" before a
// checked one, "|" before one that starts a column with a bar and "/"
// before one that starts a column without; "-" for a separator.
inline std::vector<std::string> MenuTexts(CMenu& menu, bool withIds) {
    std::vector<std::string> items;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        const UINT state = menu.GetMenuState(i, MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            items.push_back("-");
            continue;
        }
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        std::string item = (state & MF_CHECKED) ? "*" : "";
        if (state & MF_MENUBARBREAK) {
            item += "|";
        } else if (state & MF_MENUBREAK) {
            item += "/";
        }
        item += text.str();
        if (withIds) item += " " + std::to_string(menu.GetMenuItemID(static_cast<int>(i)));
        items.push_back(item);
    }
    return items;
}

}  // namespace gridtest
