#pragma once
// What other windows ask of a page: the parts its page view owns and
// publishes (the stock it shows, its record, its table window, its
// right-hand pane, its main region, its title). The grids, dialogs and
// information windows reach the page through this, never by casting to
// the page view; ActivePage answers the active page of a frame.

#include "chart/core/PageInfo.h"
#include "platform/base/CString.h"

class CKxDrawObj;
class CPageTableWnd;
class CStockInfo;
class CViewCutPage;
class CWnd;
class PageFrame;

class PageParts {
public:
    virtual ~PageParts() = default;

    // The stock the page shows (a table page's: its grid's current row's);
    // null for none.
    virtual CStockInfo* ActiveStock() = 0;
    // The page record (a table page's: its grid's current row).
    virtual PageInfo* Record() = 0;
    // The table window the page hosts; null for none.
    virtual CPageTableWnd* TableWindow() = 0;
    // The right-hand pane beside the page's chart; null for none.
    virtual PageParts* RightPane() = 0;
    // The region of the last page opened; null for none.
    virtual CKxDrawObj* MainChartRegion() = 0;
    // The page's title (its table's or its stock's) and its title bar.
    virtual CString Title() = 0;
    virtual CWnd* TitleBar() = 0;
    // The page's window, to send it messages.
    virtual CWnd* Window() = 0;
    // The page view, for the page's own commands (showing a stock, its
    // pages of details).
    virtual CViewCutPage* View() = 0;
};

// The active page of the frame; null without a frame or when its active
// view is no page.
PageParts* ActivePage(PageFrame* frame);
// The page the window is; null for a window that is none.
PageParts* PageOfWindow(CWnd* window);
// The page view of the page, for the page's own commands; null without a
// page.
CViewCutPage* ViewOfPage(PageParts* page);
