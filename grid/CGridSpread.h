#pragma once
// The price-distribution table of the detail page ("[F2分价报表]"): every
// traded price of the day with the volume traded at it, its share of the
// day, and how much of it was bought at the ask (外 盘) and sold at the
// bid (内 盘), those two drawn as bars. A 0x0601 answer rebuilds the
// levels, pushes and Hong Kong 0x0A06 answers add to them. The levels
// stay indexed by price whatever column the rows are sorted by.

#include <cstdint>
#include <deque>
#include <vector>

#include "comm/TickRecord.h"
#include "grid/CGridTableDetailBase.h"

class PacketReader;

class CGridSpread : public CGridTableDetailBase {
    DECLARE_DYNCREATE(CGridSpread)
public:
    struct PriceLevel {
        std::int32_t price = 0;
        std::int32_t volume = 0;
        std::int32_t innerVolume = 0;
        std::int32_t outerVolume = 0;
    };

    explicit CGridSpread(CWnd* owner = nullptr);
    ~CGridSpread() override;

    void OnColumnsChanged(const CString& scheme) override;
    void OnAnswer(const PacketReader& answer) override;
    int FillRow(int row, int dataRow, const RowFormat& format) override;
    void SortRecords(int fieldId) override { SortLevels(fieldId); }
    // The table's columns keep their widths: no dragging of their edges.
    int CanDragHeader(int row, int column) override;
    // The levels read from the highest price down: the table opens on its
    // first page, not on the last row as the trade lists do.
    BOOL AnchorsLastRow() override { return FALSE; }

    // Orders the rows by the field, ascending when the grid's sort order
    // is, then redraws the page.
    virtual void SortLevels(int fieldId);
    // Adds the ticks (0x0601: cumulative volumes) to the levels.
    virtual void AddTicks(const std::vector<TickRecord>& ticks);
    // The stock's record of a push: its last price's level grows.
    virtual void OnPushRecord(const PacketReader& record);

    // The levels in the order of the rows.
    const std::vector<PriceLevel*>& Rows() const { return m_rows; }
    // The level of the price, or none.
    const PriceLevel* FindLevel(std::int32_t price) const;
    void ClearLevels();

protected:
    void OnGridCreated() override;
    void OnSize(UINT nType, int cx, int cy) override;
    // Without vertical grid lines, lines in the horizontal-line pen stand
    // at the left of 外 盘 and the right of 内 盘, below the header.
    void DrawGrid(CDC* dc, int xOffset, int block) override;
    // The bar columns: the number in the outer 30 % of the cell, the bar
    // across the rest, scaled over the larger of the two sides' ranges.
    int DrawCellItem(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind, GridItem* columnItem,
                     int* format, CFont* font, CFont* linkFont, GridItem& item, const GridFlash* flash) override;

private:
    // The level of the price; added (zero volumes) when missing and add is
    // set. Null when missing and not added.
    PriceLevel* LevelOf(std::int32_t price, bool add);
    // Room in the price indexes and the rows for count levels; false (and
    // logged) when the memory is not there.
    bool ReserveLevels(std::size_t count);
    void LogLevelAllocationFailure();
    // Where the price stands or would go in the highest-first price index.
    std::size_t PricePosition(std::int32_t price) const;
    // A trade goes to the side nearer its price, half to each midway
    // (comm/TradeSideApi.h).
    void Classify(PriceLevel& level, std::int64_t volume, std::int32_t price, std::int32_t bid, std::int32_t ask);
    // The two bar columns share the width the others leave.
    void FitBarColumns();
    // The range the bars are drawn over, in lots; empty without volumes.
    struct BarScale {
        double low = 0;
        double high = 0;
    };
    BarScale ScaleOfBars() const;

    std::deque<PriceLevel> m_store;
    // Highest price first: where ticks and pushes find their level, the
    // prices apart so the search reads one block of memory.
    std::vector<PriceLevel*> m_byPrice;
    std::vector<std::int32_t> m_prices;
    std::vector<PriceLevel*> m_rows;
    // Whether the rows still follow the price index.
    bool m_rowsByPrice = true;
    std::int64_t m_volumeSum = 0;
    std::uint32_t m_previousCumulative = 0;
    std::uint32_t m_lastTotalVolume = 0;
    // The total volume of the last quote classified against.
    std::uint32_t m_quoteVolume = 0;
};
