#pragma once
// The order-queue panel ("盘"): the day's trades of the stock, each with
// the five best levels at that moment, growing with the stock's pushes.

#include "grid/CDefRightBase.h"

class CDefBuySellOrder : public CDefRightBase {
    DECLARE_DYNCREATE(CDefBuySellOrder)
public:
    static constexpr int kKind = 40031;
    static constexpr char kCaption[] = "[个股-右小图盘]";
    static constexpr UINT kGridId = 1001;

    CKxGridTable* CreateGrid() override;
    LRESULT OnParentMsg(WPARAM wParam, LPARAM record) override;
};
