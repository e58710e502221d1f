#pragma once
// What the right-hand bar asks of the small-chart view it hosts (the
// window of its role's class, made by the page views' layer).

#include "platform/base/WinTypes.h"

class CWnd;

class RightBarView {
public:
    virtual ~RightBarView() = default;

    // The market type of the view's current stock, 0 without one.
    virtual WORD GetCurrentMarketType() = 0;
    // The page's stock changed: whether it is an index of the stock
    // markets, the page kind and the stock's market type.
    virtual void OnPageStock(BOOL isIndex, int pageKind, WORD marketType) = 0;
    // A command of the view's command interface; FALSE when it failed.
    virtual BOOL RunViewCommand(UINT command) = 0;
    // The page's view and the bar's view are linked both ways.
    virtual void LinkOwnerView(CWnd* view) = 0;
};
