/*
 * Trims the main menu and the market tables to what is configured. Menu items are found by their
 * text in a pull-down menu of the main window's bar, while sub-markets are hidden by changing the
 * shared market tables themselves, under their lock. ApplyMenuFilter runs both steps from the
 * options file; RemoveUnconfiguredMarketItems depends only on which tables exist.
 */
#include "shell/MenuFilterApi.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "comm/MarketTables.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "foundation/TextSplit.h"
#include "platform/afx/CExtMenuControlBar.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/CString.h"
#include "platform/sys/FileApi.h"
#include "widgets/CXPMenu.h"

namespace {

struct MarketMenuItems {
    WORD marketClass;
    std::vector<LPCTSTR> texts;
};

const MarketMenuItems kMarketMenuItems[] = {
    {0x4000, {"国内期货", "股指期货"}},
    {0x1000, {"沪深排名"}},
    {0x5000, {"国际市场"}},
    {0x8000, {"外汇市场"}},
    {0x2000, {"香港股市", "港股综合排名"}},
};

bool OptionsFileExists() { return GetFileAttributes(GetOptionsFilePath()) != INVALID_FILE_ATTRIBUTES; }

CMenu* MainMenuBarMenu() {
    CWnd* main = AfxGetMainWnd();
    CExtMenuControlBar* bar = main ? CExtMenuControlBar::FromFrame(main->m_hWnd) : nullptr;
    return bar ? bar->GetMenu() : nullptr;
}

// Text that is no hexadecimal number gives 0, which ApplyMarketFilter skips as a key.
DWORD ReadHex(CString text) { return static_cast<DWORD>(std::strtoul(text.Trim().GetString(), nullptr, 16)); }

// Hides the sub-markets of the table that the key does not keep.
void FilterSubMarkets(CMarketTable& table, WORD key, const std::vector<CString>& kept) {
    // A key whose last hexadecimal digit is 0 stands for the whole market: 0x1000 checks each
    // sub-market of the table, 0x1001 only the one of type 0x1001.
    const bool wholeMarket = (key & 0xF) == 0;
    MarketImage& image = table.marketImage;
    for (int i = 0; i < table.GetSubMarketCount(); ++i) {
        SubMarketRecord& sub = image.subMarkets[i];
        const WORD type = sub.subMarketType;
        // A listed type stays whatever the key; a key that names a single sub-market leaves the
        // others alone.
        if (IsInHexList(kept, type) || (!wholeMarket && key != type)) continue;
        std::memset(image.subMarketNames[i], 0, kSubMarketNameLength);
        sub.stockCount = 0;
        if (wholeMarket) table.ClearIndexes();
    }
}

}  // namespace

CMenu* GetPullDownMenu(CMenu* menuBar, int index) {
    if (!menuBar || index < 0) return nullptr;
    // The maximised page frame's system menu is a picture item.
    if (menuBar->GetMenuState(0, MF_BYPOSITION) & MF_BITMAP) ++index;
    // Tested after the shift for the system menu, so the last index cannot run past the bar.
    if (index >= static_cast<int>(menuBar->GetMenuItemCount())) return nullptr;
    return menuBar->GetSubMenu(index);
}

BOOL RemoveMenuItemByText(LPCTSTR text, int popupIndex, CMenu* menu) {
    CMenu* popup = GetPullDownMenu(menu ? menu : MainMenuBarMenu(), popupIndex);
    if (!popup) return FALSE;
    for (UINT position = 0; position < popup->GetMenuItemCount(); ++position) {
        // Only the menu's text is trimmed, so the text passed in must have no outer blanks.
        // Returning right after the deletion also keeps the loop from going on with shifted
        // positions.
        if (CXPMenu::GetItemText(popup, position).Trim().CompareNoCase(text) == 0) {
            return popup->DeleteMenu(position, MF_BYPOSITION);
        }
    }
    return FALSE;
}

void RemoveUnconfiguredMarketItems() {
    for (const MarketMenuItems& market : kMarketMenuItems) {
        std::vector<CMarketTable*> tables;
        if (CollectMarketTables(market.marketClass, tables) > 0) continue;
        // An item that is already gone is no error, so the result is ignored.
        for (LPCTSTR text : market.texts) RemoveMenuItemByText(text, 0, nullptr);
    }
}

void ApplyMenuFilter(CFrameWnd* frame) {
    if (!frame || !OptionsFileExists()) return;
    const CString file = GetOptionsFilePath();
    std::vector<CString> keys;
    IniReadSectionKeys("主菜单", keys, file);
    for (const CString& key : keys) {
        // A value that is missing reads as -1, which GetPullDownMenu refuses, so nothing is
        // removed for that key.
        RemoveMenuItemByText(key, IniReadInt("主菜单", key, -1, file), nullptr);
    }
    ApplyMarketFilter();
}

BOOL ApplyMarketFilter() {
    if (!OptionsFileExists()) return FALSE;
    const CString file = GetOptionsFilePath();
    std::vector<CString> keys;
    IniReadSectionKeys("市场菜单", keys, file);
    // Held until the function returns, as the loop works on table pointers and changes the records
    // behind them.
    const MarketTableLock lock = LockMarketTables();
    for (const CString& keyText : keys) {
        const WORD key = static_cast<WORD>(ReadHex(keyText));
        if (key == 0) continue;
        CMarketTable* table = GetMarketTable(key);
        if (!table) continue;
        std::vector<CString> kept;
        SplitString(IniGetString("市场菜单", keyText, "", file), ",", kept);
        FilterSubMarkets(*table, key, kept);
    }
    return TRUE;
}
