#pragma once
// The tabbed table window of report pages, hosted by a page view; so far
// its market menus: the sub-markets of one market, or of every market of
// a class, as menu commands.

#include <vector>

#include "platform/base/WinTypes.h"
#include "views/CPageTableWnd.h"

class CMenu;

class CTableBaseWnd : public CPageTableWnd {
public:
    // The populated sub-markets of the market as commands, the one of type
    // marked checked; those whose type is excluded are left out. The type
    // 0x1140 lists the cross-exchange groups of the Shanghai table, matched
    // by their low bits. True when an item was appended.
    static bool AppendSubMarketMenu(CMenu* pMenu, WORD marketType, WORD marked, const std::vector<DWORD>* pExclude);
    // The populated sub-markets of every market of the class, optionally
    // starting a new column or after a separator, with separators between
    // markets. The number of items and separators appended; "无" alone
    // (counted 0) when the class has no market.
    static int AppendMarketClassMenu(CMenu* pMenu, int marketClass, bool newColumn, bool separators, bool leading);
};
