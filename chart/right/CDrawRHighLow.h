#pragma once
// The high-low table of the right-hand panel: the 10-, 20- and 50-day
// average prices and the highs and lows of the month and of 52 weeks,
// from a statistics request of its own as the panel's data object reads
// the answer, each coloured against the reference price it gives. Two groups of four rows in the
// compact display style, else one column of seven.

#include <string>
#include <vector>

#include "chart/right/CDrawRTable.h"

class CDrawRHighLow : public CDrawRTable {
    DECLARE_DYNCREATE(CDrawRHighLow)
public:
    static constexpr int kRows = 7;

    CDrawRHighLow();
    explicit CDrawRHighLow(const RECT& rect);

    BOOL IsKindOfClass() const override;
    int BuildRows(CKxView* view, const CStockInfo* stock = nullptr);
    // The statistics request of the stock (0x060A), which joins the stocks.
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    // The data's statistics of the shown stock write the rows.
    void HighLowChanged(CKxView* view) override;
    // Up or Down per notch while the point is inside.
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
};
