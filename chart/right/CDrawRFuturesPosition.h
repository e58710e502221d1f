#pragma once
// The futures position table (多空统计表) below the futures quote in its
// mode: total and current volume, open interest and its change since the
// last update, the day's settlement, volumes opened and closed, long and
// short positions opened and closed, outside and inside volume. It asks
// for nothing: the page's quotes and pushes fill it.

#include "chart/right/CDrawRFuturesTable.h"

class CDrawRFuturesPosition : public CDrawRFuturesTable {
    DECLARE_DYNCREATE(CDrawRFuturesPosition)
public:
    CDrawRFuturesPosition();
    explicit CDrawRFuturesPosition(const RECT& rect);

    BOOL IsKindOfClass() const override;
    // The 14 rows in two groups of 7.
    int BuildRows(CKxView* view, const CStockInfo* stock = nullptr);
    // Forgets the open interest of the last update, then the base's work.
    void SetStocks(const CStockInfo* records, int count, CKxView* view) override;
    // No request of its own.
    std::string BuildRequests(int, std::vector<const CStockInfo*>*) override { return {}; }
    void FillQuote(FuturesQuoteModel quote) override;

private:
    std::int32_t m_nLastOpenInterest = 0;
};
