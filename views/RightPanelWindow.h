#pragma once
// What the right-hand pane asks of a panel window of its strip (finance
// data, ex-rights, related values): the window derives from this. Keys
// reach it as WM_KEYDOWN, places as moves.

class CStockInfo;

class RightPanelWindow {
public:
    virtual ~RightPanelWindow() = default;

    // The panel of the id was selected with the stock (none: keep its own).
    virtual void OnPanelSelected(int panelId, CStockInfo* stock) = 0;
    // The panel shows the stock.
    virtual void SetPanelStock(CStockInfo* stock) = 0;
};
