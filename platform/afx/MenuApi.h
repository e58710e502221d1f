#pragma once
// The Win32 menu functions over the menu table (no drawing): creating and
// destroying menus, items by position or by command, states, texts, item
// records, and the menu of a top-level window. Results follow Win32: -1
// (or FALSE) for a dead menu or a missing item.

#include "platform/afx/MenuStructs.h"

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the popups of its items too.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// With MF_POPUP idNewItem is the popup's handle; with MF_OWNERDRAW newItem
// is the item data, with MF_BITMAP a bitmap handle, else the text. A
// position past the end (or a command that is not found) appends.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
// Replacing a popup item destroys the popup unless the new item keeps it.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
// DeleteMenu destroys the item's popup, RemoveMenu keeps it.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);

// The previous state (MF_GRAYED, MF_DISABLED / MF_CHECKED bits), or -1.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
// Marks check as the radio choice among first..last of one menu and
// clears the others.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);

// The menu's default item (shown in bold; -1 or a missing item: none);
// the others lose the default state.
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
// Its position or command, -1 when there is none (or it is disabled
// without GMDI_USEDISABLED).
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);

int GetMenuItemCount(HMENU menu);
// -1 for a popup item or a position outside the menu; 0 for a separator.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// The item's flags; for a popup item its flags in the low byte and its
// item count in the high byte; -1 when missing.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Copies the text cut to bufferSize - 1 bytes; without a buffer, the length.
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int bufferSize, UINT flags);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info);
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info);

// The menu bar of a top-level window (its GWLP_ID); none for a child.
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
// Shows the menu bar's items anew after they changed.
BOOL DrawMenuBar(HWND hwnd);
// The window's own copy of the system menu, which it may change (made on
// first use); with revert, the copy is destroyed and the result null.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
