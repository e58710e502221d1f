#pragma once
// The top table of the right-hand panel for futures and foreign-market
// contracts: change, last, high and low, open, previous settlement and
// average, best bid and ask with their volumes, in two groups side by
// side. Three- and five-level futures (0x4401, 0x4501) add their order
// book below the quote rows, the depth market 0x5900 five levels above
// them with volumes, order imbalance, limits and inside and outside
// volume. Levels beyond the first come from the depth the table asks for
// with its quote, as the panel's data object reads it.

#include <string>
#include <vector>

#include "chart/right/CDrawRFuturesTable.h"

class CDrawRFuturesInfo : public CDrawRFuturesTable {
    DECLARE_DYNCREATE(CDrawRFuturesInfo)
public:
    enum class Layout { kPlain, kThreeLevels, kFiveLevels, kDepth };
    // What a row shows; the level rows carry their level (1-5).
    enum class Field {
        kChange, kChangePercent, kLast, kOpen, kLow, kPreviousSettlement, kHigh, kAverage, kAsk, kAskVolume, kBid,
        kBidVolume, kAskLevel, kAskLevelVolume, kBidLevel, kBidLevelVolume, kTotalVolume, kCurrentVolume,
        kOrderRatio, kOrderDifference, kLimitUp, kLimitDown, kOutsideVolume, kInsideVolume
    };
    struct RowField {
        Field field;
        int level = 0;
    };
    static constexpr WORD kThreeLevelType = 0x4401;
    static constexpr WORD kFiveLevelType = 0x4501;
    static constexpr WORD kDepthType = 0x5900;

    CDrawRFuturesInfo();
    explicit CDrawRFuturesInfo(const RECT& rect);

    static Layout LayoutOf(WORD marketType);
    BOOL IsKindOfClass() const override;
    // The rows of the stock's layout, set up in two groups.
    int BuildRows(CKxView* view, const CStockInfo* stock);
    // A contract of another layout rebuilds the rows first (one table
    // serves both three- and five-level futures).
    void SetStocks(const CStockInfo* records, int count, CKxView* view) override;
    // The base's quote request, and for three- and five-level futures the
    // depth request.
    void AppendRequests(int requestIndex, std::vector<const CStockInfo*>* stocks,
                        std::vector<std::string>* packets) override;
    void FillQuote(FuturesQuoteModel quote) override;
    // Levels 2-5 of the data's depth into their rows (not in the plain
    // layout).
    void FuturesDepthChanged(CKxView* view) override;

    Layout GetLayout() const { return m_layout; }
    const std::vector<RowField>& GetRowFields() const { return m_rowFields; }
    // The row showing the field (of the level), or -1.
    int FindRow(Field field, int level = 0) const;

private:
    void FillDepth(const FuturesQuoteModel::Depth& depth);
    CString QuoteText(const RowField& row, const FuturesQuoteModel& quote, std::int32_t reference) const;
    void SetField(Field field, int level, const CString& text);

    Layout m_layout = Layout::kPlain;
    std::vector<RowField> m_rowFields;
};
