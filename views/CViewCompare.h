#pragma once
// The two-stock comparison page ("两股对比"): a technical-analysis view
// that opens every record as the K-line page of its stock, titled
// "[图形分析]", and becomes its frame's focus view.

#include "views/CViewQuote.h"

class CViewCompare : public CViewQuote {
    DECLARE_DYNCREATE(CViewCompare)
public:
    // The K-line page of the record's stock (an index's or a stock's) in
    // the view's own record, keeping the page's stock list. 0.
    int OpenPage(const PageInfo& record, BOOL create, BOOL refresh, int reserved1, int reserved2, BOOL forceTrend) override;
    // The K-line region the view holds, switched to the page's period;
    // else a new one of the stock over its index, without the indicator
    // panes of a K-line page. 1.
    int OpenRegion(RegionKind kind, int slot, CStockInfo* stock) override;
};
