#pragma once
// What the static data page and the bid/ask data page of a Hong Kong
// security share: one statistics request (0x0609) of the stock, and rows
// written from every Hong Kong quote and from the statistics answer.

#include "chart/right/CDrawRTable.h"
#include "chart/right/HkQuote.h"
#include "chart/right/HkStatistics.h"

class CDrawRHKStatisticsTable : public CDrawRTable {
    DECLARE_DYNAMIC(CDrawRHKStatisticsTable)
public:
    // The 28-byte statistics request (0x0609) of the stock.
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    // A quote or the statistics of the stock fill their rows.
    void OnCommData(const CommEvent* answer, CKxView* view) override;
    virtual void FillQuote(const HkQuote& quote) = 0;
    virtual void FillStatistics(const HkStatistics& statistics) = 0;

protected:
    CDrawRHKStatisticsTable() : CDrawRTable(CRect()) {}
};
