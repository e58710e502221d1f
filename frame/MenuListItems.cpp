/*
 * Steps outwards from the position to find both ends of the listed run, deletes it and answers its
 * start.
 */
#include "frame/MenuListItems.h"

#include "platform/afx/CMenu.h"

namespace {

bool IsListedItem(CMenu& menu, int position, UINT first, UINT last) {
    const UINT id = menu.GetMenuItemID(position);
    return id >= first && id <= last;
}

}  // namespace

UINT RemoveListedItems(CMenu& menu, UINT position, UINT first, UINT last) {
    const int count = static_cast<int>(menu.GetMenuItemCount());
    int begin = static_cast<int>(position);
    while (begin > 0 && IsListedItem(menu, begin - 1, first, last)) --begin;
    int end = static_cast<int>(position);
    while (end < count && IsListedItem(menu, end, first, last)) ++end;
    // From the last item down, so the positions of those still to go do not shift.
    for (int item = end - 1; item >= begin; --item) menu.DeleteMenu(static_cast<UINT>(item), MF_BYPOSITION);
    return static_cast<UINT>(begin);
}
