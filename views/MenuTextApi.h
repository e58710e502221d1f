#pragma once
// Finding the items of loaded menus by their texts, as the page menus
// address their submenus.

#include "platform/base/CString.h"

class CMenu;

// The position of the item whose text (trimmed) equals the text without
// regard to case (exact), or contains it as it is; with submenus set, the
// items of an item's submenu are searched before the item itself and a
// position found there is answered. -1 when nothing matches.
int FindMenuItemByText(CMenu* menu, const CString& text, bool exact, bool submenus);
// The submenu of the item whose text equals the text (trimmed, without
// regard to case); none otherwise.
CMenu* FindSubMenuByText(CMenu* menu, const CString& text);
