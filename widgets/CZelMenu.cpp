/*
 * Turns an id of -1 into 0 before items reach the base menu, and keeps one table of item records
 * by command id, shared by all menu objects.
 */
#include "widgets/CZelMenu.h"

#include <map>

IMPLEMENT_DYNCREATE(CZelMenu, CMenu)

namespace {

// -1 as an int, a UINT or a pointer-sized id.
UINT_PTR ZelMenuItemId(UINT_PTR id) {
    // A 32-bit -1 widened to 64 bits is 0xFFFFFFFF, not all ones, so both forms are tested.
    return id == static_cast<UINT_PTR>(-1) || id == static_cast<UINT>(-1) ? 0 : id;
}

std::map<UINT, MenuItemRecord>& ZelMenuRecords() {
    static std::map<UINT, MenuItemRecord> records;
    return records;
}

}  // namespace

BOOL CZelMenu::SetItemText(UINT nID, LPCTSTR lpszText) {
    MENUITEMINFO info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<LPSTR>(lpszText);
    return SetMenuItemInfo(nID, &info, FALSE);
}

BOOL CZelMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return CMenu::InsertMenu(nPosition, nFlags, ZelMenuItemId(nIDNewItem), lpszNewItem);
}

BOOL CZelMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return CMenu::AppendMenu(nFlags, ZelMenuItemId(nIDNewItem), lpszNewItem);
}

BOOL CZelMenu::SetItemRecord(UINT nID, const MenuItemRecord& record) {
    ZelMenuRecords()[nID] = record;
    return TRUE;
}

const MenuItemRecord* CZelMenu::FindItemRecord(UINT nID) {
    // The pointer leads into the table, so a later SetItemRecord for the same id changes what it
    // shows.
    const auto found = ZelMenuRecords().find(nID);
    return found == ZelMenuRecords().end() ? nullptr : &found->second;
}
