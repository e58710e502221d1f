#pragma once
// The scrolling list of trades in the lower part of the right-hand panel:
// one row per trade with time, price and volume, newest at the bottom,
// coloured by the trade's direction against the book before it. On the
// index panels it lists instead up to 20 other indices of the same
// exchange with their last value and change, one row per index, updated
// in place. It takes the trades the panel's data object read (from the
// tick and quote answers other objects of the page asked for and from
// pushes); only the index list asks for quotes itself.

#include <vector>

#include "chart/right/CDrawRTable.h"
#include "chart/right/PanelTicks.h"
#include "comm/TickRecord.h"

struct IndexQuoteModel;

class CDrawRTickDetail : public CDrawRTable {
    DECLARE_DYNCREATE(CDrawRTickDetail)
public:
    // Column layouts.
    static constexpr int kLayoutStock = 0;
    static constexpr int kLayoutTrades = 1;
    static constexpr int kLayoutFutures = 2;
    static constexpr int kLayoutForex = 4;
    static constexpr int kLayoutIndexList = 5;
    // The most indices the list asks for.
    static constexpr int kMaxListedIndices = 20;

    using LastTick = PanelTicks::LastTick;

    CDrawRTickDetail();
    explicit CDrawRTickDetail(const RECT& rect);

    BOOL IsKindOfClass() const override;
    // The columns of the layout; 0 when that layout is built already.
    virtual int BuildRows(CKxView* view, int layout);
    // The base operation; then the list starts empty in the stock's price
    // unit and decimals.
    void SetStocks(const CStockInfo* records, int count, CKxView* view) override;
    // The base layout, scrolled so that the last rows show.
    int SetRect(const RECT& rect, CKxView* view) override;
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
    // Nothing: the list has no properties.
    void EditProperties(int, CKxView*) override {}
    // Up and Down move the list one row, Left and Right one group.
    int OnCursorKey(UINT key, int a, int b, CKxView* view) override;
    // The index list's quote request; nothing for other stocks.
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    // Takes the data object's trades (or indices' quotes).
    void TicksChanged(CKxView* view) override;

    // Formats the trade into the row (-1 appends); false when the trade
    // adds no row. A previous close of 0 is the stock record's.
    bool AddTick(const TickRecord& tick, int row, std::int32_t previousClose, BOOL flag);
    // Writes the index's row: the row of its name, else a new one (or the
    // row given).
    void AddRelatedIndex(const StockCode& code, const IndexQuoteModel& quote, int row, const CStockInfo& stock);

    int GetLayout() const { return m_nLayout; }
    const LastTick& GetLastTick() const { return m_last; }
    void SetLotArgument(int lot) { m_nLotArgument = lot; }
    // Scrolls so that the last rows show and repaints.
    void ScrollToEnd(CKxView* view);

protected:
    // The widest time, price and volume of the layout's columns.
    CString ColumnSample(int column) const override;

private:
    void TakeQuoteTick(const PanelTicks& ticks, CKxView* view);
    // Shows the row just added below the last one shown: by a scroll of
    // the view when the list is full; false when the list must be
    // repainted whole instead.
    bool ShowAddedLastRow(CKxView* view);
    void TakeIndices(const PanelTicks& ticks);
    void TakeList(const PanelTicks& ticks);
    void TakePushed(const PanelTicks& ticks, CKxView* view);
    // A list taken whole shows its last rows.
    void ShowTakenList(CKxView* view);
    bool IsIndexList() const;
    int MarketClass() const;
    CString TimeText(const TickRecord& tick) const;
    CString VolumeText(const TickRecord& tick, int lot) const;
    void RememberTick(const TickRecord& tick);

    LastTick m_last;
    int m_nPriceUnit = 1000;
    short m_nPriceDecimals = 2;
    int m_nLotArgument = 0;
    int m_nLayout = -1;
};
