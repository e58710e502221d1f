#pragma once
// The menu builders of the page views and reports, which lie above the
// shell: the sub-markets of a market and the blocks of a block definition
// file, entries of ShellServices.

#include <memory>
#include <vector>

#include "platform/base/WinTypes.h"

class CMenu;
struct ViewParamBlock;

// Appends the sub-markets of the market type as commands, marked checked,
// the excluded types left out; true when an item was appended.
using SubMarketMenuBuilder = bool (*)(CMenu* menu, WORD marketType, WORD marked, const std::vector<DWORD>* exclude);
// Fills the menu with blocks numbered from the base command (the popups
// it makes go to subMenus, to be deleted after the menu), or without a
// menu resolves the command into the page record.
using BlockMenuBuilder = int (*)(ViewParamBlock* record, CMenu* menu, int baseCommand,
                                 std::vector<std::unique_ptr<CMenu>>* subMenus, int listKind, BOOL alternate,
                                 LPCTSTR checkName, LPCTSTR category, LPCTSTR fileName);

// The builders of ShellServices; false or 0 when the program has none.
bool CallSubMarketMenuBuilder(CMenu* menu, WORD marketType, WORD marked, const std::vector<DWORD>* exclude);
int CallBlockMenuBuilder(ViewParamBlock* record, CMenu* menu, int baseCommand,
                         std::vector<std::unique_ptr<CMenu>>* subMenus, int listKind, BOOL alternate,
                         LPCTSTR checkName, LPCTSTR category, LPCTSTR fileName);
