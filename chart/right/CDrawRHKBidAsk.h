#pragma once
// The bid/ask data page of a Hong Kong stock or warrant: board lot,
// currency, price steps, amplitude, volatility, three ratios (stock or
// warrant ones), turnover, trades, per-minute and per-trade figures and
// the long-range prices. It asks for the stock's statistics once and
// follows every Hong Kong quote; the wheel and the cursor keys move its
// selected cell.

#include "chart/right/CDrawRHKStatisticsTable.h"

class CDrawRHKBidAsk : public CDrawRHKStatisticsTable {
    DECLARE_DYNCREATE(CDrawRHKBidAsk)
public:
    static constexpr int kRows = 21;
    static constexpr int kTallRowsPerGroup = 11;
    enum Row { kBoardLot, kCurrency, kSpread, kAmplitude, kVolatility, kFirstRatio, kTurnover = 8, kTrades,
               kMinuteVolume, kMinuteTurnover, kSharesPerTrade, kTurnoverPerTrade, kAverage10, kAverage20, kAverage50,
               kMonthHigh, kMonthLow, kYearHigh, kYearLow };

    CDrawRHKBidAsk();

    BOOL IsKindOfClass() const override;
    // mode: non-zero for stocks, 0 for warrants.
    virtual int BuildRows(CKxView* view, int mode);
    void FillQuote(const HkQuote& quote) override;
    void FillStatistics(const HkStatistics& statistics) override;
    // Inside the table each 120 of delta is one key up or down. 1 inside.
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
    // Left and right step a group, up and down a row.
    int OnCursorKey(UINT key, int a, int b, CKxView* view) override;

    int GetMode() const { return m_nMode; }

private:
    void FillCommon(double volume, double turnover, int trades, int minutes, int unit, short decimals);
    // The selected row after the key; -1 for a key that does nothing.
    int MovedRow(UINT key, int row) const;

    int m_nMode = 1;
};
