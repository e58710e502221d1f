/*
 * Fills popup menus with the sub-markets held in the market tables. One entry point lists a single
 * market or the stock groups and marks the current one; the other walks every table of a market
 * class in turn. Both take the table lock before looking anything up and hold it until they
 * return, because names, counts and commands are read in place from the tables. Sub-markets with
 * an empty name or no stocks are left out.
 */
#include "grid/CTableBaseWnd.h"

#include <algorithm>

#include "comm/CMarketTable.h"
#include "comm/FixedText.h"
#include "comm/MarketImage.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/SubMarketCommands.h"
#include "grid/SubMarketDisplayName.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/CString.h"
#include "shell/MenuBuilderApi.h"

namespace {

// As a market type this value selects the stock groups instead of a market's own sub-markets.
constexpr WORD kGridAllStockGroups = 0x1140;

// A null list excludes nothing.
bool GridExcludes(const std::vector<DWORD>* exclude, DWORD value) {
    return exclude != nullptr && std::find(exclude->begin(), exclude->end(), value) != exclude->end();
}

// Only sub-markets with a command go into a menu.
bool AppendGridCommand(CMenu* menu, int command, const CString& name, bool checked) {
    if (command <= 0) return false;
    menu->AppendMenu(MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), static_cast<UINT_PTR>(command), name);
    return true;
}

bool AppendMarketSubMarkets(CMenu* menu, const CMarketTable& table, WORD marked, const std::vector<DWORD>* exclude) {
    const MarketImage& image = table.marketImage;
    bool appended = false;
    for (int i = 0; i < table.GetSubMarketCount(); ++i) {
        const CString name = SubMarketDisplayName(SubMarketFieldName(image.subMarketNames[i]));
        const WORD type = image.subMarkets[i].subMarketType;
        if (name.IsEmpty() || image.subMarkets[i].stockCount <= 0 || GridExcludes(exclude, type)) continue;
        // The |= runs the append for every record; a short-circuiting || would stop adding after
        // the first success.
        appended |= AppendGridCommand(menu, image.subMarketCommands[i], name, type == marked);
    }
    return appended;
}

// The groups follow the sub-markets the server describes, from a fixed
// record on; they hold no stock count of their own.
bool AppendStockGroups(CMenu* menu, const CMarketTable& table, WORD marked, const std::vector<DWORD>* exclude) {
    const MarketImage& image = table.marketImage;
    bool appended = false;
    // The walk runs to the fixed end of the array, not to the sub-market count, so unused records
    // are passed over by their empty names.
    for (int i = kFirstGroupRecord; i < kMaxSubMarkets; ++i) {
        const CString name = SubMarketFieldName(image.subMarketNames[i]);
        const WORD type = image.subMarkets[i].subMarketType;
        // The exclude list is matched against the sub-market part here, but against the whole type
        // in AppendMarketSubMarkets.
        if (name.IsEmpty() || GridExcludes(exclude, static_cast<DWORD>(SubMarketOf(type)))) continue;
        // Only the low byte decides the mark, so 0x1105 and 0x2305 would count as the same group.
        appended |= AppendGridCommand(menu, image.subMarketCommands[i], name, (type & 0xFF) == (marked & 0xFF));
    }
    return appended;
}

}  // namespace

bool CTableBaseWnd::AppendSubMarketMenu(CMenu* pMenu, WORD marketType, WORD marked,
                                        const std::vector<DWORD>* pExclude) {
    const MarketTableLock lock = LockMarketTables();
    const bool groups = marketType == kGridAllStockGroups;
    // The groups are read from the Shanghai table, since their own value is not used to find one.
    const CMarketTable* table = GetMarketTable(groups ? kMarketShanghai : marketType);
    if (table == nullptr || table->GetSubMarketCount() <= 0) return false;
    return groups ? AppendStockGroups(pMenu, *table, marked, pExclude)
                  : AppendMarketSubMarkets(pMenu, *table, marked, pExclude);
}

int CTableBaseWnd::AppendMarketClassMenu(CMenu* pMenu, int marketClass, bool newColumn, bool separators,
                                         bool leading) {
    const MarketTableLock lock = LockMarketTables();
    std::vector<CMarketTable*> tables;
    if (CollectMarketTables(static_cast<WORD>(marketClass), tables) == 0) {
        // The placeholder entry has command 0 and is not counted in the result.
        pMenu->AppendMenu(MF_STRING, 0, "无");
        return 0;
    }
    int entries = 0;
    // A new column already sets the entries apart, so the leading separator is left out. That also
    // keeps entries at 0 for the first item, which carries the column break.
    if (leading && !newColumn) {
        pMenu->AppendMenu(MF_SEPARATOR);
        ++entries;
    }
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const MarketImage& image = tables[t]->marketImage;
        const int before = entries;
        for (int i = 0; i < tables[t]->GetSubMarketCount(); ++i) {
            const CString name = SubMarketDisplayName(SubMarketFieldName(image.subMarkets[i].name));
            if (name.IsEmpty() || image.subMarkets[i].stockCount <= 0) continue;
            // The whole menu may start a new column with a bar.
            const UINT breaks = newColumn && entries == 0 ? MF_MENUBARBREAK | MF_MENUBREAK : 0;
            pMenu->AppendMenu(MF_STRING | breaks, static_cast<UINT_PTR>(image.subMarketCommands[i]), name);
            ++entries;
        }
        // A table that added nothing gets no separator, so an empty one between two filled ones
        // does not produce a double line.
        if (separators && entries > before && t + 1 < tables.size()) {
            pMenu->AppendMenu(MF_SEPARATOR);
            ++entries;
        }
    }
    // Separators count too: a leading one, tables of 3 and 2 items and one line between them give
    // 1 + 3 + 1 + 2 = 7.
    return entries;
}
