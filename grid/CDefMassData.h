#pragma once
// The large-order panel ("单"): its grid (class "CGridMassData", made by
// name) sits below a 14-pixel caption; Up and Down page the grid, and the
// keys that change page or stock go to the page view.

#include "grid/CDefRightBase.h"

class CDefMassData : public CDefRightBase {
    DECLARE_DYNCREATE(CDefMassData)
public:
    static constexpr int kKind = 40033;
    static constexpr char kCaption[] = "[个股-右小图单]";
    static constexpr UINT kGridId = 1001;
    static constexpr int kCaptionHeight = 14;

    CKxGridTable* CreateGrid() override;
    LRESULT OnParentMsg(WPARAM wParam, LPARAM record) override;
    void LayoutGrid(const CRect& rect) override;
};
