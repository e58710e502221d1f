#pragma once
// The top table of the right-hand panel for Shanghai and Shenzhen shares,
// bonds and funds: the five-level book with 委比 and 委差, the last trade,
// change, volumes, turnover, inside and outside volume, open, high, low,
// average, volume ratio and amount, in two groups side by side with row
// labels. It asks for the quote of its stock and writes its cells from
// the quote of the panel's data object it was given, row by row according
// to what each row of the layout shows.

#include <vector>

#include "chart/right/CDrawRTable.h"
#include "chart/right/RightPanelData.h"
#include "chart/right/StockQuoteModel.h"

class CDrawRStockInfo : public CDrawRTable {
    DECLARE_DYNCREATE(CDrawRStockInfo)
public:
    // Layouts; 0 is the quote table of other markets, on the stock rows.
    static constexpr int kLayoutOther = 0;
    static constexpr int kLayoutStock = 1;
    static constexpr int kLayoutBond = 2;
    static constexpr int kLayoutFund = 3;

    // What a row shows.
    enum class Field {
        kOrderRatio, kAsk5, kAsk4, kAsk3, kAsk2, kAsk1, kBid1, kBid2, kBid3, kBid4, kBid5, kLast, kChange,
        kChangePercent, kTotalVolume, kTurnover, kCurrentVolume, kOutsideVolume, kNetValue, kInterest,
        kAccumulatedNetValue, kOrderDifference, kAskVolume5, kAskVolume4, kAskVolume3, kAskVolume2, kAskVolume1,
        kBidVolume1, kBidVolume2, kBidVolume3, kBidVolume4, kBidVolume5, kAverage, kOpen, kHigh, kLow,
        kVolumeRatio, kFullPrice, kAmount, kInsideVolume
    };

    CDrawRStockInfo();
    CDrawRStockInfo(const RECT& rect, int layout);

    BOOL IsKindOfClass() const override;
    // The rows of the layout, set up in two groups.
    virtual int BuildRows(CKxView* view);
    // Writes every cell from the data object's quote; a previous close
    // below 1 is the stock record's.
    virtual void UpdateValues();
    // The data's stock is the table's: its cells are written and the
    // changed ones repainted.
    void StockQuoteChanged(CKxView* view) override;

    int GetLayout() const { return m_nLayout; }
    // The data object's quote; an empty one without a data object.
    const StockQuoteModel& GetQuote() const;
    const std::vector<Field>& GetRowFields() const { return m_rowFields; }
    // The row showing the field, or -1.
    int FindRow(Field field) const;

protected:
    // The widest value: a signed percentage.
    CString ColumnSample(int column) const override;
    // The cell text of a field.
    CString FieldText(Field field, const CStockInfo& stock, std::int32_t previousClose) const;
    // The data object's previous close, else the stock record's.
    std::int32_t PreviousClose(const CStockInfo& stock) const;
    int m_nLayout = kLayoutStock;
    std::vector<Field> m_rowFields;

private:
    CString TurnoverText(const CStockInfo& stock) const;
    CString AverageText(const CStockInfo& stock, std::int32_t previousClose) const;
    CString VolumeRatioText(const CStockInfo& stock) const;
    int Lot(const CStockInfo& stock) const;
    int VolumeLot(const CStockInfo& stock) const;
};
