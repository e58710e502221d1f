#pragma once
// The actions of a report strip's side items, which the program installs
// for every tab strip: menu buttons show their entries, block items the
// block menu of their market, link items their page or address, and the
// standard market buttons (ids 1 to 128) their markets', blocks' or
// ranking menus at the cursor for the active page frame.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "views/CoolTabItemActions.h"

class CWnd;

class ReportTabItemActions : public CoolTabItemActions {
public:
    int RunItemAction(CoolTabItem& item, CPoint cursor) override;

    // The market and menu actions by item id; 0 for an id without one.
    static int RunMarketItemAction(CWnd* frame, CPoint cursor, int id, DWORD itemFlags, const CString& text);
    // "page;file" opens the file of the user-menu folder in the
    // information HTML page (1 when shown there); "kind;address" hands a
    // known link kind to the active frame (1). 0 for a text without ";".
    static int RunLinkItem(const CString& link);

    // The instance the program installs.
    static ReportTabItemActions& Instance();
};
