#pragma once
// The rights-issue panel's grid ("配"): one column (日期) of one text per
// ex-rights event of the stock, written by the panel.

#include "grid/CGridRightBase.h"

class CGridRightPlacing : public CGridRightBase {
    DECLARE_DYNCREATE(CGridRightPlacing)
public:
    static constexpr WORD kDateField = 11090;

    void OnColumnsChanged(const CString& scheme) override;
    // Only the first cell carries the mark.
    BOOL IsMarkCell(CDC* dc, int row, int column, const CRect& rect, const GridItem& item,
                    GridItem* columnItem) override;
};
