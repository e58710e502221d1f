#pragma once
// What the futures quote table and the futures position table share: the
// futures quote of the panel's data object, which the subclass writes
// into its rows.

#include "chart/right/CDrawRTable.h"
#include "chart/right/FuturesQuoteModel.h"

class CDrawRFuturesTable : public CDrawRTable {
    DECLARE_DYNAMIC(CDrawRFuturesTable)
public:
    // The data's quote of the shown contract fills the rows.
    void FuturesQuoteChanged(CKxView* view) override;
    // Writes the rows from the quote.
    virtual void FillQuote(FuturesQuoteModel quote) = 0;

protected:
    explicit CDrawRFuturesTable(const RECT& rect) : CDrawRTable(rect) {}
    // Volumes in lots, with a blank sign.
    CString LotsText(std::uint32_t volume, int lot) const;
};
