#pragma once
// The main menu's list of registered pages (commands 29116 up): the pages
// of the page registry marked to show in the main menu, in file order,
// each with its keyboard code; choosing one opens it. The menu and the
// command count the pages the same way.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CCmdUI;
struct PageEntry;

class PageListMenu {
public:
    // The list's own update item and the ids of the listed pages.
    static constexpr UINT kUpdateCommand = 29115;
    static constexpr UINT kFirstPage = 29116;
    static constexpr UINT kLastPage = 29156;

    // Lists the pages in place of the items listed before: "%i、%s\t%s"
    // (number, page name, keyboard code); a grey "无" when none shows.
    // Nothing without a menu.
    static void Build(CCmdUI* pCmdUI);
    // The page of the item opened, its after-load run.
    static void OpenPage(UINT id);

private:
    // The registry's pages that read and show in the main menu, in order;
    // valid until the registry is read again.
    static std::vector<const PageEntry*> ListedPages();
};
