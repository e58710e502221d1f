#pragma once
// The program's menu object for popup and context menus. Its insert and
// append take the id -1 for "no id" (0). Items built from a settings file
// carry a record of three texts, which the window that runs the chosen
// command reads back by the command id. Tracking keeps the thread's
// tracking window and menu for the time of the call, as CMenu does.

#include "platform/afx/CMenu.h"
#include "platform/base/CString.h"

// What an item built from "InfoTree.ini" stands for: its section, its key
// and the key's value.
struct MenuItemRecord {
    CString section;
    CString key;
    CString value;
};

class CZelMenu : public CMenu {
    DECLARE_DYNCREATE(CZelMenu)
public:
    CZelMenu() = default;

    // The text of the item with the command id.
    BOOL SetItemText(UINT nID, LPCTSTR lpszText);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);

    // Keeps the record of the command, replacing the one before.
    static BOOL SetItemRecord(UINT nID, const MenuItemRecord& record);
    // The record of the command, or null.
    static const MenuItemRecord* FindItemRecord(UINT nID);
};
