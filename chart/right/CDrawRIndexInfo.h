#pragma once
// The top table of an index page and of the index panels: last value,
// change, volume and amount, buy and sell pressure and the counts of
// advancing, unchanged and declining stocks, in two groups with row
// labels. It writes its cells from the index quote of the panel's data
// object.

#include "chart/right/CDrawRTable.h"
#include "chart/right/IndexQuoteModel.h"

class CDrawRIndexInfo : public CDrawRTable {
    DECLARE_DYNCREATE(CDrawRIndexInfo)
public:
    static constexpr int kRows = 22;

    CDrawRIndexInfo();
    explicit CDrawRIndexInfo(const RECT& rect);

    BOOL IsKindOfClass() const override;
    virtual int BuildRows(CKxView* view);
    // Writes every cell from the data object's index quote; a previous
    // close of 0 or less is the stock record's.
    void UpdateValues();
    void IndexQuoteChanged(CKxView* view) override;

    // The data object's index quote; an empty one without a data object.
    const IndexQuoteModel& GetQuote() const;
    // " 500" for 500, " -- " for none.
    static CString CountText(int count);
};
