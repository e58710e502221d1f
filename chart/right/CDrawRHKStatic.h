#pragma once
// The static data page of a Hong Kong stock or warrant: amplitude and
// historical volatility, monthly and 52-week highs and lows, the 20- and
// 50-day averages and the per-trade volume and turnover, in two groups of
// five rows. It asks for the stock's statistics once and follows every
// Hong Kong quote for the quote-driven rows.

#include "chart/right/CDrawRHKStatisticsTable.h"

class CDrawRHKStatic : public CDrawRHKStatisticsTable {
    DECLARE_DYNCREATE(CDrawRHKStatic)
public:
    static constexpr int kRowsPerGroup = 5;
    // Rows: the left group, then the right group.
    enum Row { kAmplitude, kVolatility, kMonthHigh, kMonthLow, kSharesPerTrade, kAverage20, kAverage50, kYearHigh,
               kYearLow, kTurnoverPerTrade };

    CDrawRHKStatic() : CDrawRHKStatic(1) {}
    // The mode does not change this table.
    explicit CDrawRHKStatic(int mode);

    BOOL IsKindOfClass() const override;
    virtual int BuildRows(CKxView* view);
    void FillQuote(const HkQuote& quote) override;
    void FillStatistics(const HkStatistics& statistics) override;
};
