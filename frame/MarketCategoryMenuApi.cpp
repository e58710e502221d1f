/*
 * Turns market tables into menu items while a menu is being updated. The exchange, Hong Kong and
 * futures lists copy the sub-market rows they need out of the tables, remove the placeholder that
 * triggered them, put in the rows that qualify and then move the update's position past them, so
 * the fresh items are not updated in the same pass. That position is set last, when the item count
 * is final. The list of all classes leaves its items to a frame service instead.
 */
#include "frame/MarketCategoryMenuApi.h"

#include <array>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/FixedText.h"
#include "comm/MarketImage.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "foundation/AppPath.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "frame/FrameServices.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/CString.h"

namespace {

constexpr std::array<WORD, 2> kHongKongMarkets = {0x2100, 0x2200};
constexpr std::array<int, 5> kMarketClasses = {0x1000, 0x2000, 0x4000, 0x5000, 0x8000};
// The items the list of every class keeps before it.
constexpr UINT kAllCategoriesKeptItems = 3;
constexpr WORD kFuturesMarket = 0x4000;
constexpr WORD kNoIndexBit = 0x40;
constexpr char kUserFuturesSection[] = "@期货特别分类@";

struct CategoryRow {
    CString name;
    WORD code = 0;
    int stocks = 0;
    UINT command = 0;
};

// The categories of the market's own table in order; false without one.
bool ReadCategories(WORD market, std::vector<CategoryRow>& categories) {
    // Held until the rows are copied. The names go into CString objects, so the result no longer
    // depends on the table once the lock is released.
    const MarketTableLock lock = LockMarketTables();
    const CMarketTable* table = GetMarketTable(market);
    // A table of another type counts as missing, so the caller gets categories of exactly the
    // market it asked for.
    if (!table || table->marketType != market) return false;
    const MarketImage& image = table->marketImage;
    for (int i = 0; i < table->GetSubMarketCount(); ++i) {
        categories.push_back({CString(FixedTextView(image.subMarketNames[i], kSubMarketNameLength)).Trim(),
                              image.subMarkets[i].subMarketType, image.subMarkets[i].stockCount,
                              static_cast<UINT>(image.subMarketCommands[i])});
    }
    return true;
}

std::vector<CategoryRow> CategoriesOf(WORD market) {
    std::vector<CategoryRow> categories;
    ReadCategories(market, categories);
    return categories;
}

bool HasStocksAndIsNoIndex(const CategoryRow& category) {
    return category.stocks > 0 && !IsIndexCodeType(category.code);
}

// Deletes the placeholder items of the command; the position of the first
// one, the item count when there was none.
UINT RemovePlaceholders(CMenu& menu, UINT command) {
    UINT first = menu.GetMenuItemCount();
    // Backwards, because a deletion shifts only the items behind it. With placeholders at
    // positions 2 and 4, 4 goes first, then 2, and 2 is returned as the place to insert.
    for (int position = static_cast<int>(first) - 1; position >= 0; --position) {
        if (menu.GetMenuItemID(position) != command) continue;
        menu.DeleteMenu(static_cast<UINT>(position), MF_BYPOSITION);
        first = static_cast<UINT>(position);
    }
    return first;
}

// The update's walk goes on after the item at last.
void ContinueAfter(CCmdUI* pCmdUI, UINT last) {
    // The count is read again because the list has changed it. The walk adds one to m_nIndex
    // before its next item, so the item at last is skipped too.
    pCmdUI->m_nIndexMax = pCmdUI->m_pMenu->GetMenuItemCount();
    pCmdUI->m_nIndex = last;
}

void ContinueAfterLastItem(CCmdUI* pCmdUI) {
    const UINT count = pCmdUI->m_pMenu->GetMenuItemCount();
    ContinueAfter(pCmdUI, count > 0 ? count - 1 : 0);
}

// Inserts items at a position that moves on with each.
class MenuInserter {
public:
    MenuInserter(CMenu& menu, UINT position) : m_menu(menu), m_position(position) {}
    void Add(UINT command, const CString& text, UINT flags = MF_STRING) {
        m_menu.InsertMenu(m_position++, MF_BYPOSITION | flags, command, text);
    }
    void AddSeparator() { m_menu.InsertMenu(m_position++, MF_BYPOSITION | MF_SEPARATOR); }
    // The position of the item added last; 0 instead of a wrapped unsigned value while the
    // position is still 0.
    UINT Last() const { return m_position > 0 ? m_position - 1 : 0; }

private:
    CMenu& m_menu;
    UINT m_position;
};

}  // namespace

int AppendMarketCategoryItems(CMenu* menu) {
    for (const WORD market : kHongKongMarkets) {
        std::vector<CategoryRow> categories;
        // When only the second table is missing, the result is 0 although the first market's items
        // are already in the menu.
        if (!ReadCategories(market, categories)) return 0;
        for (const CategoryRow& category : categories) menu->AppendMenu(MF_STRING, category.command, category.name);
    }
    return 1;
}

void ListExchangeCategories(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    if (!menu) return;
    RemovePlaceholders(*menu, pCmdUI->m_nID);
    const std::vector<CategoryRow> shanghai = CategoriesOf(kMarketShanghai);
    const std::vector<CategoryRow> shenzhen = CategoriesOf(kMarketShenzhen);
    // With neither table there, the menu just loses its placeholder; the greyed item below is for
    // tables that hold nothing to list.
    if (!shanghai.empty() || !shenzhen.empty()) {
        bool appended = false;
        for (const CategoryRow& category : shanghai) {
            // Shanghai alone also drops codes with bit 0x40 set: 0x1140 is left out even when it
            // has stocks.
            if (!HasStocksAndIsNoIndex(category) || (category.code & kNoIndexBit) != 0) continue;
            menu->AppendMenu(MF_STRING, category.command, category.name);
            appended = true;
        }
        if (appended) menu->AppendMenu(MF_SEPARATOR);
        for (const CategoryRow& category : shenzhen) {
            if (!HasStocksAndIsNoIndex(category)) continue;
            menu->AppendMenu(MF_STRING, category.command, category.name);
            appended = true;
        }
        // The greyed item keeps the placeholder's command, so RemovePlaceholders finds it when the
        // list runs again.
        if (!appended) menu->AppendMenu(MF_STRING | MF_GRAYED, pCmdUI->m_nID, "无");
    }
    ContinueAfterLastItem(pCmdUI);
}

void ListHongKongCategories(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    if (!menu) return;
    RemovePlaceholders(*menu, pCmdUI->m_nID);
    MenuInserter items(*menu, pCmdUI->m_nIndex);
    for (const CategoryRow& category : CategoriesOf(kHongKongMarkets[0])) {
        if (HasStocksAndIsNoIndex(category)) items.Add(category.command, category.name);
    }
    items.AddSeparator();
    for (const CategoryRow& category : CategoriesOf(kHongKongMarkets[1])) {
        // No index test here, unlike the first market: in 0x2200 the stock count alone decides.
        if (category.stocks > 0) items.Add(category.command, category.name);
    }
    ContinueAfterLastItem(pCmdUI);
}

void ListFuturesCategories(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    if (!menu) return;
    const std::vector<CategoryRow> categories = CategoriesOf(kFuturesMarket);
    std::vector<CString> userClasses;
    GetPublicData()->ReadSectionKeys(kUserFuturesSection, userClasses,
                                     GetAppPath(kPathBlock) + kUserBlockDefinitions);
    MenuInserter items(*menu, RemovePlaceholders(*menu, pCmdUI->m_nID));
    if (categories.empty()) {
        items.Add(pCmdUI->m_nID, "服务端不支持期货数据源");
        ContinueAfter(pCmdUI, items.Last());
        return;
    }
    // Category 0 is the market itself, listed after the others.
    bool named = false;
    for (std::size_t i = 1; i < categories.size(); ++i) {
        if (categories[i].name.IsEmpty()) continue;
        items.Add(categories[i].command, categories[i].name);
        named = true;
    }
    if (named) items.AddSeparator();
    items.Add(kFuturesMarketCommand, categories[0].name);
    items.AddSeparator();
    // The size includes category 0. With four categories the commands 26576 to 26579 stay free for
    // them and the first user class gets 26580.
    const auto firstClass = static_cast<UINT>(kFuturesMarketCommand + categories.size());
    for (std::size_t i = 0; i < userClasses.size(); ++i) items.Add(firstClass + static_cast<UINT>(i), userClasses[i]);
    items.AddSeparator();
    ContinueAfter(pCmdUI, items.Last());
}

void ListAllCategories(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    if (!menu) return;
    while (menu->GetMenuItemCount() > kAllCategoriesKeptItems) menu->DeleteMenu(kAllCategoriesKeptItems, MF_BYPOSITION);
    bool added = false;
    for (const int marketClass : kMarketClasses) {
        added = GetFrameServices().appendMarketClassMenu(menu, marketClass, false, true, added) > 0;
    }
    ContinueAfterLastItem(pCmdUI);
}
