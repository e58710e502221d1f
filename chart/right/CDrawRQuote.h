#pragma once
// The top table of the right-hand panel for exchange rates: last price,
// change, change in percent, amplitude and bid in the left group, ask,
// previous close, open, high and low in the right. It asks for and draws
// the panel's quote as the stock quote table does; only the rows and
// their filling are its own.

#include "chart/right/CDrawRStockInfo.h"

class CDrawRQuote : public CDrawRStockInfo {
    DECLARE_DYNCREATE(CDrawRQuote)
public:
    CDrawRQuote();
    explicit CDrawRQuote(const RECT& rect);

    BOOL IsKindOfClass() const override;
    // The 10 rows in two groups of 5.
    int BuildRows(CKxView* view) override;
    // Nothing unless open, high, low, bid and ask are all given.
    void UpdateValues() override;
};
