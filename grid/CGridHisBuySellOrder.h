#pragma once
// The order-book history of the detail page ("[买卖盘明细]"): one row per
// quote snapshot of one stock on one day, four lines high: the time, the
// price, the volume since the snapshot before and whether a buyer or a
// seller made it, then the five ask and bid levels with their volumes.
// It shows today at first, with the pushed quotes added; "前一日",
// "后一日" and "选择日期" of the page's menu show other days.

#include <cstdint>
#include <string>
#include <vector>

#include "comm/BuySellOrderData.h"
#include "comm/PacketLayouts.h"
#include "grid/CGridTrendDetail.h"

class PacketReader;

class CGridHisBuySellOrder : public CGridTrendDetail {
    DECLARE_DYNCREATE(CGridHisBuySellOrder)
public:
    static constexpr char kCaption[] = "[买卖盘明细]";
    static constexpr UINT kChooseDayCommand = 26217;
    static constexpr UINT kDayBeforeCommand = 26234;
    static constexpr UINT kDayAfterCommand = 26235;
    static constexpr std::size_t kRequestSize = dayrequestlayout::kRequestSize;

    // A snapshot and the volume traded since the one that arrived before
    // it, kept with it so that a sort keeps each row's trade.
    struct BookRow {
        BuySellOrderData snapshot;
        std::uint32_t traded;
    };

    explicit CGridHisBuySellOrder(CWnd* owner = nullptr);

    // The stock, and today as the day shown.
    void SetStockRecord(const PageInfo& record) override;
    void OnColumnsChanged(const CString& scheme) override;
    std::string BuildRequests(int requestIndex, int info, StockRecordList* rowStocks,
                              std::vector<std::string>* packets) override;
    void OnAnswer(const PacketReader& answer) override;
    int FillRow(int row, int dataRow, const RowFormat& format) override;
    void SortRecords(int fieldId) override;
    void ClearRecords() override;
    // "选择日期", "前一日" and "后一日".
    void OnRankingCommand(int command) override;
    // Enter, F5 and a double click leave the page, as Esc does.
    void OpenRowStock(UINT code, int x, int y) override;

    int GetDate() const { return m_date; }
    // Whether the day shown is before the market's trading day.
    bool ShowsPastDay() const;
    const std::vector<BookRow>& Snapshots() const { return m_snapshots; }
    // The page's title for the day shown.
    CString DayTitle() const;

protected:
    void OnGridCreated() override;
    // The page's menu (with the day commands), else the grid's own; no
    // column menu on the header.
    void OnRightRelease(UINT nFlags, CPoint point) override;
    // Data rows are painted as fixed cells; each line of a cell in the
    // colour of its first character.
    int DrawCell(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind, GridItem* columnItem,
                 int* format, CFont* font, CFont* linkFont, const GridFlash* flash) override;
    void DrawFixedCellText(CDC* dc, int row, const GridItem& item, const CString& shown, const CRect& area,
                           UINT format) override;

private:
    // The market's trading date; 1 without a market table.
    int TradingDate() const;
    // A pushed quote as today's next snapshot.
    void AppendPushSnapshot(const PacketReader& record);
    // Lists a snapshot with the volume since the last one listed, which
    // it then becomes.
    void AddSnapshot(const BuySellOrderData& snapshot);

    std::vector<BookRow> m_snapshots;
    // The last snapshot in the order of arrival: pushes count from it.
    BuySellOrderData m_lastSnapshot{};
    std::string m_lastRequest;
    int m_date = 0;
};
