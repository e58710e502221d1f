#pragma once
// The value panel ("值"): the stock's price limits and the day's figures
// (P/E, turnover, averages per trade and per minute, moving averages,
// month and year highs and lows), asked for in the pane's request cycle
// and kept up by the stock's pushes.

#include "grid/CDefRightBase.h"

class CDefRightChartValue : public CDefRightBase {
    DECLARE_DYNCREATE(CDefRightChartValue)
public:
    static constexpr int kKind = 40034;
    static constexpr char kCaption[] = "[个股-右小图值]";
    static constexpr UINT kGridId = 1002;
    // The field column's width in characters.
    static constexpr int kTitleCharacters = 10;

    CKxGridTable* CreateGrid() override;
    CKxGridTable* SetStock(CStockInfo* stock) override;
    LRESULT OnParentMsg(WPARAM wParam, LPARAM record) override;
};
