#pragma once
// The page view's navigation commands, a command target its view routes
// to after its own map: the current stock's technical or intraday page,
// its trade details or price table, back to the page before, and the
// automatic page turn.

#include "platform/afx/CCmdTarget.h"

class CViewCutPage;

class PageNavigationCommands : public CCmdTarget {
public:
    explicit PageNavigationCommands(CViewCutPage& view) : m_view(view) {}

    // F5 on a system page (its frame's group 1 to 20) opens the stock's
    // other system page in its own frame: the technical page from an
    // intraday page or from the intraday pages' group, else the intraday
    // page; the page opened takes the view's stock list. 1024 when it
    // opened, 0 when the view's page or stock has no such page.
    int OpenOtherSystemPage();

protected:
    // F5 (30012): the current stock on its technical page.
    void OnTechnicalPage();
    // 30013: the current stock on its trend page.
    void OnTrendPage();
    // 28402 ("成交明细") and 28407 ("分价表"): as F1 and F2.
    void OnTradeDetails();
    void OnPriceTable();
    // 30009 ("返回"): as Esc.
    void OnBack();
    // 29803: the automatic page turn on or off.
    void OnAutoPageTurn();

    DECLARE_MESSAGE_MAP()

private:
    CViewCutPage& m_view;
};
