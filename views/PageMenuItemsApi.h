#pragma once
// The pages a menu offers: its items whose text carries a page action
// after the last "?" ("page type;parameter", as the main menu page's
// entries do), as page records.

#include <cstdint>
#include <vector>

#include "chart/core/PageInfo.h"
#include "platform/base/WinTypes.h"

#include "platform/base/CString.h"

class CMenu;
struct StockCode;

// A page action's text "type;parameter": the type, and the parameter when
// the text has one.
struct PageActionText {
    int type = 0;
    bool hasParameter = false;
    std::uint32_t parameter = 0;
};
PageActionText ParsePageActionText(const CString& text);

// A page of a menu: the record it opens, the command of its item and
// the item's title (its text before the page action and the key).
struct PageMenuEntry {
    PageInfo record;
    WORD command = 0;
    CString title;
};

// Appends the enabled items of the menu (its submenus are not searched)
// that carry a page action: the record of the page type and parameter
// for the stock (none: no stock); an index page (16 to 34) for its
// standard index, skipped without one. Answers the number appended.
int AppendMenuPages(CMenu* menu, const StockCode* stock, std::vector<PageMenuEntry>* pages);
