#pragma once
// What the static data page and the bid/ask data page of a Hong Kong
// security share: one statistics request (0x0609) of the stock, and rows
// written from the Hong Kong quote and statistics of the panel's data
// object.

#include "chart/right/CDrawRTable.h"
#include "chart/right/HkQuote.h"
#include "chart/right/HkStatistics.h"

class CDrawRHKStatisticsTable : public CDrawRTable {
    DECLARE_DYNAMIC(CDrawRHKStatisticsTable)
public:
    // The 28-byte statistics request (0x0609) of the stock.
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    // The quote or the statistics fill their rows.
    void HkQuoteChanged(CKxView* view) override;
    void HkStatisticsChanged(CKxView* view) override;
    virtual void FillQuote(const HkQuote& quote) = 0;
    virtual void FillStatistics(const HkStatistics& statistics) = 0;

protected:
    CDrawRHKStatisticsTable() : CDrawRTable(CRect()) {}

private:
    // Fills the rows (fill) when the table shows the data's stock, and
    // has itself painted again.
    template <class Fill>
    void Refill(CKxView* view, Fill fill);
};
