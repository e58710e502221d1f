#pragma once
// The filters of the main menu. The options file "FilterMenu.cfg" removes
// items by text ("主菜单": key the item's text, value the index of its
// pull-down menu) and keeps only the listed sub-markets of a market
// ("市场菜单": key a market or sub-market type in hexadecimal, value the
// sub-market types to keep, comma-separated hexadecimal); the items of
// markets that have no table go from the first pull-down menu.

#include "platform/base/WinTypes.h"

class CFrameWnd;
class CMenu;

// The pull-down menu at the index of a menu bar, not counting the system
// menu a maximised page frame puts first; null when there is none.
CMenu* GetPullDownMenu(CMenu* menuBar, int index);
// Deletes the first item of the pull-down menu at popupIndex whose text,
// trimmed, equals the text regardless of case (owner-drawn items by the
// text kept for them). A null menu is the main window's menu bar's. FALSE
// when nothing matched or there is no such pull-down menu.
BOOL RemoveMenuItemByText(LPCTSTR text, int popupIndex, CMenu* menu);
// The items of the markets without a configured table, from the first
// pull-down menu of the main window's menu bar.
void RemoveUnconfiguredMarketItems();
// The "主菜单" removals, then ApplyMarketFilter; nothing without a frame or
// without the options file.
void ApplyMenuFilter(CFrameWnd* frame);
// Hides the sub-markets "市场菜单" does not keep: their display name is
// cleared and their count set to 0 (for a whole market the table's code
// indexes are reset as well). FALSE without the options file.
BOOL ApplyMarketFilter();
