#pragma once
// The order-queue grid of the "买卖盘" panel: one row per trade of the
// day, its time, price, volume and side, and the five best ask and bid
// levels at that moment; every cell holds several lines whose first
// character picks the colour. An answer (0x0602 stocks, 0x0607 Hong
// Kong, 0x0608 futures) replaces the rows, the stock's pushes append
// rows; rows size themselves to their lines.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "comm/BuySellOrderData.h"
#include "comm/CStockInfo.h"
#include "comm/PacketLayouts.h"
#include "grid/CGridRightBase.h"
#include "grid/ValueTextMemo.h"

class PacketReader;

class CGridBuySellOrder : public CGridRightBase {
    DECLARE_DYNCREATE(CGridBuySellOrder)
public:
    static constexpr int kFirstRowHeight = 86;
    static constexpr std::size_t kRequestSize = dayrequestlayout::kRequestSize;
    static constexpr int kLeastRows = 5;
    static constexpr UINT kDetailCommand = 26233;

    CGridBuySellOrder();

    void OnColumnsChanged(const CString& scheme) override;
    // 0x0602, 0x0607 or 0x0608 by the stock's market class; nothing when
    // the rows already show this stock (the grid goes to its last row).
    std::string BuildPanelRequests(PanelRequestArgs& args) override;
    void OnAnswer(const PacketReader& answer) override;
    unsigned LoadCellStyle() override { return kStretchColumns | kHorzLines; }
    // Opens the order-queue detail page.
    void OpenRowStock(UINT code, int x, int y) override;
    int GetDefaultRowHeight(int) const override { return m_rowHeight; }
    // Its rows fit their lines as they are painted.
    void FitRowsToBodyFont(CDC& dc) override { (void)dc; }

    // Each replaces the rows by the records; none: a run-log line.
    virtual void ParseFuturesOrders(const FuturesBuySellOrderData* records, int count);
    virtual void ParseHKOrders(const HKBuySellOrderData* records, int count);
    virtual void ParseOrders(const BuySellOrderData* records, int count);
    // A row from the stock's pushed quote record (of its size bytes),
    // unless it shows the trade of the last row.
    void OnPushRecord(const PacketReader& record);

    // The lines of a cell.
    static std::vector<CString> SplitLines(const CString& text);

protected:
    int DrawCellItem(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind, GridItem* columnItem,
                     int* format, CFont* font, CFont* linkFont, GridItem& item, const GridFlash* flash) override;
    void ShowSchemeMenu(int x, int y, const CString& headerText) override { (void)x, (void)y, (void)headerText; }

private:
    // The formats of the stock's rows.
    struct RowFormat {
        WORD marketType = 0;
        int unit = 1;
        short decimals = 2;
        std::int32_t reference = 0;
        int lot = 1;
        bool operator==(const RowFormat&) const = default;
    };
    CStockInfo* PanelStock() const;
    // The stock's formats with the lot (0: the market's).
    bool StartRows(RowFormat& format, int lotOverride, bool futures);
    // New rows get the height of their lines in the font body rows are
    // painted in, so that painting them sizes nothing again.
    void FitRowHeight();
    CString Time(int minute) const;
    CString Price(std::int32_t price) const;
    CString Volume(std::uint32_t volume, int divisor) const;
    static CString Number(std::int64_t value);
    static CString VolumeMark(const CString& text);
    static CString Zero();
    CString FirstColumn(int minute, std::int32_t price, std::uint32_t volume, int divisor, bool atBid) const;
    CString Level(std::int32_t ask, std::uint32_t askVolume, std::int32_t bid, std::uint32_t bidVolume,
                  int divisor) const;
    CString HkLevel(int n, std::int32_t bestAsk, std::uint32_t askVolume, std::int32_t bestBid, std::uint32_t bidVolume,
                    int divisor) const;
    // A row with the columns; the row.
    int AppendRow(const CString& first, const CString (&levels)[5]);
    // An answer's rows in place of the old ones, appendRow(i) adding the
    // i-th; the rows are painted and the bars set once, after the last;
    // then the last row is shown and the rows below it deleted.
    void FillRows(int count, const std::function<int(int)>& appendRow);
    void LogNoRecords(int line, const char* layout);

    CStockInfo m_stock;
    std::int32_t m_lastOpenInterest = 0;
    int m_rowHeight = kFirstRowHeight;
    RowFormat m_format;
    // The texts of the values in m_format: a day repeats its minutes and
    // its few hundred prices and volumes thousands of times.
    mutable ValueTextMemo m_times{256};
    mutable ValueTextMemo m_prices{1024};
    mutable ValueTextMemo m_volumes{1024};
};
