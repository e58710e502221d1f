#pragma once
// The text quote of a Hong Kong stock or warrant: one column of 18
// labelled values (open, high, low, previous close, nominal price, change,
// volume, turnover, trades, board lot, IEP, IEV, P/E and yield or premium
// and strike price, weighted average and the two price steps), filled
// from the Hong Kong quote of the panel's data object. It records the
// board lot the quote carries.

#include "chart/right/CDrawRTable.h"
#include "chart/right/HkQuote.h"

class CDrawRHKTextQuote : public CDrawRTable {
    DECLARE_DYNCREATE(CDrawRHKTextQuote)
public:
    static constexpr int kRows = 18;
    static constexpr int kBoardLotRow = 10;
    static constexpr int kFirstModeRow = 13;

    CDrawRHKTextQuote() : CDrawRHKTextQuote(1) {}
    // mode: non-zero for stocks, 0 for warrants.
    explicit CDrawRHKTextQuote(int mode);

    BOOL IsKindOfClass() const override;
    virtual int BuildRows(CKxView* view);
    // The base's, then the board lot known for the stock.
    void SetStocks(const CStockInfo* records, int count, CKxView* view) override;
    void HkQuoteChanged(CKxView* view) override;

    int GetMode() const { return m_nMode; }

private:
    // Writes every row from the quote, against the stock's previous close.
    void FillQuote(const HkQuote& quote);
    void FillModeRows(const HkQuote& quote, const CStockInfo& stock, std::int32_t reference, int unit,
                      short decimals);

    int m_nMode = 1;
};
