#pragma once
// The top table of the right-hand panel for Hong Kong stocks and
// warrants: a ten-level book whose prices step from the best bid and ask
// by the Hong Kong price steps, with each level's volume and order count,
// 委比 and 委差, the last trade, change, volumes, IEP and IEV, average,
// open, high, low and volume ratio, in two groups of 17 rows. It asks for
// its quote as the stock table does.

#include "chart/right/CDrawRStockInfo.h"
#include "chart/right/HkQuote.h"

class CDrawRHKQuote : public CDrawRStockInfo {
    DECLARE_DYNCREATE(CDrawRHKQuote)
public:
    static constexpr int kRowsPerGroup = 17;
    // Rows of the left group; the right group's row r is kRowsPerGroup + r.
    static constexpr int kOrderRatioRow = 0;
    static constexpr int kFirstAskRow = 1;   // 卖⑤
    static constexpr int kFirstBidRow = 6;   // 买①
    static constexpr int kLastRow = 11;
    static constexpr int kChangeRow = 12;
    static constexpr int kChangePercentRow = 13;
    static constexpr int kVolumeRow = 14;
    static constexpr int kCurrentVolumeRow = 15;
    static constexpr int kIepRow = 16;
    static constexpr int kOrderDifferenceRow = kRowsPerGroup;
    static constexpr int kFirstLevelRow = kRowsPerGroup + 1;
    static constexpr int kAverageRow = kRowsPerGroup + 11;
    static constexpr int kVolumeRatioRow = kRowsPerGroup + 15;
    static constexpr int kIevRow = kRowsPerGroup + 16;

    CDrawRHKQuote();

    BOOL IsKindOfClass() const override;
    int BuildRows(CKxView* view) override;
    // Writes every cell from the data object's Hong Kong quote, against
    // the stock's previous close.
    void UpdateValues() override;
    void HkQuoteChanged(CKxView* view) override;

private:
    static CString AverageText(const HkQuote& quote, std::int32_t reference, int unit, short decimals);
    static CString VolumeRatioText(const HkQuote& quote, const CStockInfo& stock);
};
