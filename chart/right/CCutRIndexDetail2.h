#pragma once
// The right-hand panel beside the major-index and indicator pages: the
// index detail panel whose caption opens the multi-stock page.

#include "chart/right/CCutRIndexDetail.h"

class CCutRIndexDetail2 : public CCutRIndexDetail {
    DECLARE_DYNCREATE(CCutRIndexDetail2)
public:
    CCutRIndexDetail2() = default;
    CCutRIndexDetail2(const RECT& rect, CStockInfo* stock, CKxView* view) : CCutRIndexDetail(rect, stock, view) {}

    BOOL IsKindOfClass() const override;

protected:
    bool CaptionOpensPage() const override { return true; }
};
