#pragma once
// The sub-market categories of the exchanges as menu items, built when a
// menu opens: each item carries the category's report command. The
// placeholders of the system commands become these lists: 30048 the
// Shanghai and Shenzhen categories, 30049 the Hong Kong ones, 30036 the
// futures categories with the user's own futures classes, 30037 those of
// every market class. Each list runs
// only for an item of a menu and leaves the update's walk after the items
// it put in.

class CCmdUI;
class CMenu;

// The futures market's own item, and the first of the user's classes
// after the categories.
inline constexpr unsigned kFuturesMarketCommand = 26576;

// One item per category of the Hong Kong markets 0x2100, then 0x2200,
// whatever their stock counts. 0 when a table is missing, else 1.
int AppendMarketCategoryItems(CMenu* menu);
void ListExchangeCategories(CCmdUI* pCmdUI);
void ListHongKongCategories(CCmdUI* pCmdUI);
void ListFuturesCategories(CCmdUI* pCmdUI);
// After the menu's first three items, the sub-markets of every market
// class, each class after a separator when the one before added items.
void ListAllCategories(CCmdUI* pCmdUI);
