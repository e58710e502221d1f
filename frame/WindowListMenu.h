#pragma once
// The window menu's list of open pages (commands 29158 up): one item per
// open page by its name, the active one ticked; choosing one brings its
// page to the front.

#include <utility>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CCmdUI;
class CKxChildFrame;

class WindowListMenu {
public:
    // The list's own update item and the ids of the listed pages.
    static constexpr UINT kUpdateCommand = 29157;
    static constexpr UINT kFirstPage = 29158;
    static constexpr UINT kLastPage = 29178;

    // Lists the open pages in place of the items listed before: "%i、%s"
    // (number, page name), or "%i、[%s]%s" when the page's title holds a
    // "-" before its last character. Nothing without a menu or pages.
    static void Build(CCmdUI* pCmdUI);
    // The page of the item: brought to the front, recorded in the page
    // history and its data asked for again.
    static void ActivatePage(UINT id);

private:
    // The open pages whose windows exist, in the order they are listed.
    static std::vector<std::pair<CString, CKxChildFrame*>> ListedPages();
    static CString ItemText(int number, const CString& name, const CString& title);
};
