#pragma once
// The base of the detail page's grids (ticks, price levels and the other
// one-stock lists): the records belong to the subclass and the grid holds
// only the rows of the page shown, each written from its record by
// FillRow. It keeps a copy of the stock shown, lays the rows out in pages
// of one or two row blocks, sorts the records on a header click, opens
// the stock on Enter and F5 but not on a double click, and switches no
// column set with Tab. A refill shows the newest record's page.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "comm/PacketLayouts.h"
#include "grid/CKxGridTable.h"
#include "platform/base/WinTypes.h"

class CStockInfo;
class CommEvent;
class PacketReader;
struct TickRecord;

class CGridTableDetailBase : public CKxGridTable {
    DECLARE_DYNCREATE(CGridTableDetailBase)
public:
    // The option item "财务分析系列表格线": the grid lines of one row block.
    static constexpr int kGridLineOption = 26190;

    // What every row of a page is written with: the stock's price unit
    // and decimals and its previous close.
    struct RowFormat {
        int priceUnit = 1;
        int priceDecimals = 2;
        int previousClose = 0;
    };

    // Offsets in the stock's record of a 0x0A01 push.
    static constexpr std::size_t kPushMinute = quotelayout::kMinuteAt;
    static constexpr std::size_t kPushSecond = quotelayout::kHeadValuesAt + offsetof(QuoteHeadValues, second);
    static constexpr std::size_t kPushPrice = quotelayout::kLastAt;
    static constexpr std::size_t kPushVolume = quotelayout::kVolumeAt;
    static constexpr std::size_t kPushInterest = quotelayout::kOpenInterestAt;
    static constexpr std::size_t kPushBid = quotelayout::kBodyAt + offsetof(FuturesQuoteBody, bid);

    explicit CGridTableDetailBase(CWnd* owner = nullptr);
    ~CGridTableDetailBase() override;

    // The first call that finds the page's stock keeps a copy of it; later
    // pages never replace it.
    void SetStockRecord(const PageInfo& record) override;
    CStockInfo* GetCurrentStock() const override { return m_stock.get(); }
    CWnd* GetOwner() const { return m_owner; }
    // The row blocks the grid asks for before it is made (2 by default).
    void SetWantedRowBlocks(int blocks) { m_wantedRowBlocks = blocks; }

    // Refills the rows of the page from the records (at the next paint
    // for a grid that fills on paint).
    void RedrawPage(const PageEntry* page) override;
    // Whether the page shown waits for its refill at the next paint.
    bool IsRefillPending() const { return m_refillPending; }
    // Sorts the records by the column's field: the same column again
    // reverses the order, another starts ascending.
    void OnHeaderClick(GridCellId cell, int order) override;
    // Every column sorts here: the records are all at hand.
    BOOL CanSortColumn(int row, int column) override { return CKxGridCtrl::CanSortColumn(row, column); }
    int GetStyleOptionId() const override { return kGridLineOption; }
    BOOL AnchorsLastRow() override { return TRUE; }
    // Tab keeps the detail table's columns.
    int UsesSchemeTabs() override { return 0; }

    // Writes the grid row from the record of the data row number (record
    // index = number - fixed rows); nonzero when written.
    virtual int FillRow(int row, int dataRow, const RowFormat& format);
    // Orders the records by the field in the grid's sort order, then
    // redraws the page.
    virtual void SortRecords(int fieldId);

    // The ticks of count records at offset, none when the packet does not
    // hold them all (the answer is logged as malformed).
    static bool ReadTicks(const PacketReader& packet, std::size_t offset, int count, std::vector<TickRecord>& ticks);
    // The stock's block of a 0x0A06 answer: its ticks, false when the
    // answer has none for the stock or is malformed.
    bool ReadBlockTicks(const PacketReader& answer, std::vector<TickRecord>& ticks);
    // The ask price 1 of a pushed record: futures and foreign contracts
    // keep it beside the bid.
    static std::int32_t PushedAsk(const PacketReader& record, WORD marketClass);
    // The 0x0601 tick request of the page's stock (Hong Kong adds its
    // 0x0A06 twin to the packets); nothing without a stock.
    std::string BuildRequests(int requestIndex, int info, StockRecordList* rowStocks,
                              std::vector<std::string>* packets) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // What a subclass sets up once the window and its row blocks exist.
    virtual void OnGridCreated() {}
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    // Esc clears a sort; without one the page view goes back, as its own
    // Esc does.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // Whether the page has a stock: the detail grids read answers only then.
    bool TakesAnswer() const { return m_stock != nullptr; }
    RowFormat CurrentRowFormat() const;
    // The rows are refilled for count records; the newest one's page shows.
    void UpdateRowCount(int count);
    // Records that arrive in bursts (several answers, each changing every
    // row) fill the page shown and draw the scroll bar once, when the grid
    // paints next, rather than at each change.
    void FillPageOnPaint() {
        m_fillOnPaint = true;
        DrawVertBarsOnPaint();
    }
    // A record was added at the end: the last page grows by one row, or
    // a new page starts (shown when the last one was).
    void AppendRecordRow();
    // Records of the page shown changed: its rows are refilled when the
    // grid paints next, once for any number of changes before it.
    void RefillPageOnPaint();
    void OnPaint();
    // Empties and fills the rows of the page now.
    void FillPage(const PageEntry& page);
    // Orders the records by a key worked out once for each record (all
    // before any moves), in the grid's sort order; records of equal keys
    // keep their order.
    template <class Record, class KeyOf>
    void SortByKey(std::vector<Record>& records, KeyOf keyOf) const;
    // A cell of the row by its column's field, the column widened to fit.
    void PutCell(int row, WORD field, const CString& text) {
        SetCellText(row, field, text, kByField | kFitWidth, nullptr);
    }
    WORD MarketType() const;
    WORD MarketClass() const { return static_cast<WORD>(MarketType() & 0xF000); }
    // The stock's record of a 0x0A01 push, to the packet's end; false when
    // the push has none.
    bool FindPushedRecord(const PacketReader& push, PacketReader& record);
    // A 28-byte tick request of the type for the stock, with this grid as
    // key.
    std::string TickRequest(WORD type, int requestIndex) const;

    DECLARE_MESSAGE_MAP()

private:
    // One block on split pages unless the page or the window style asks
    // for more.
    int ChooseRowBlocks() const;
    void ClearRow(int row);

    CWnd* m_owner = nullptr;
    std::unique_ptr<CStockInfo> m_stock;
    int m_wantedRowBlocks = 2;
    bool m_refillPending = false;
    bool m_fillOnPaint = false;
};

template <class Record, class KeyOf>
void CGridTableDetailBase::SortByKey(std::vector<Record>& records, KeyOf keyOf) const {
    std::vector<std::pair<double, std::size_t>> keyed;
    keyed.reserve(records.size());
    for (std::size_t k = 0; k < records.size(); ++k) keyed.emplace_back(keyOf(records[k]), k);
    const bool ascending = GetSortOrder() != 0;
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : a.first > b.first;
    });
    std::vector<Record> sorted;
    sorted.reserve(records.size());
    for (const auto& entry : keyed) sorted.push_back(records[entry.second]);
    records = std::move(sorted);
}
