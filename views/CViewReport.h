#pragma once
// The quote report page ("动态显示牌"): a page view that shows its table
// window. The function keys typed as two digits into the keyboard spirit
// go to the table's active grid, which also takes the keyboard focus and
// the messages meant for the page's content.

#include "platform/base/CString.h"
#include "views/CViewCutPage.h"

class CViewReport : public CViewCutPage {
    DECLARE_DYNCREATE(CViewReport)
public:
    // The mode of ShowQuoteReport that has the table window open the page.
    static constexpr int kShowInTable = 1;
    // The keyboard spirit's kind of a page.
    static constexpr int kSpiritPageKind = 0x1001;

    // The base initial update, then the frame's caption.
    void OnInitialUpdate() override;
    // Two digits typed into the keyboard spirit and Enter: 1 to 6 send the
    // function keys F1 to F6 to the active grid, 7 and 8 nothing; any
    // other key goes to the base handler. Nothing without an active page.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // A page (kind 0x1001) picked in the keyboard spirit, or a stock of
    // the view's market class, is opened by the spirit's Enter (its
    // answer); a stock of another class answers 0x1000. Other kinds 0.
    int OnSpiritStock(int kind, const CStockInfo* stock) override;
    // The active grid takes the keyboard focus, when there is one.
    void SetContentFocus() override;
    // The message to the active grid; 0 without a table window or grid.
    LRESULT SendToContent(UINT message, WPARAM wParam, LPARAM lParam);
    // The page record, without its block name, as the plain quote report:
    // in mode 1 the table window opens it and asks for all its rows, else
    // the view object opens it. 0.
    int ShowQuoteReport(int mode);
    // The table window's title while the view hosts it, else a blank.
    CString GetViewTitle();
    // The base key handling treats the page as a table page.
    BOOL IsTablePage() const { return TRUE; }

private:
    CWnd* ActiveGrid();
};
