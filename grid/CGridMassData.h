#pragma once
// The large-order list ("大单") of the current stock's market: one row per
// trade between the two levels (MassLevels), its time, the stock's name,
// the price, the lots and the number of trades. An answer (0x0901)
// replaces the rows, pushes (0x0A01) append trades; a new list is asked
// when the market changes, when the levels change and once by a timer
// 100 seconds after the grid is made. Serves the "单" panel and the
// "大单" dialog.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "grid/CGridRightBase.h"
#include "grid/MassLevels.h"

class PacketReader;
class PageFrame;
struct GridSetup;

class CGridMassData : public CGridRightBase {
    DECLARE_DYNCREATE(CGridMassData)
public:
    static constexpr char kCaption[] = "[个股-右小图单]";
    static constexpr UINT_PTR kRefreshTimer = 2305;
    static constexpr UINT kRefreshDelay = 100000;
    // Fields of the columns.
    static constexpr WORD kTimeField = 11000;
    static constexpr WORD kNameField = 10047;
    static constexpr WORD kPriceField = 10049;
    static constexpr WORD kVolumeField = 10052;
    static constexpr WORD kTradesField = 11006;

    CGridMassData();
    ~CGridMassData() override;

    // The set-up of both its windows: one header row, one fixed column.
    static GridSetup StartSetup();

    const MassLevels& GetLevels() const { return m_levels; }
    void SetLevels(const MassLevels& levels) { m_levels = levels; }
    int GetTradeCount() const { return static_cast<int>(m_trades.size()); }

    // The 164-byte request for the stock (empty: none). Without force none
    // for a stock of the market last asked; otherwise the rows are dropped.
    std::string BuildMassRequest(const CStockInfo* stock, BYTE requestIndex, bool force);
    // The panel's request cycle: without force.
    std::string BuildPanelRequests(PanelRequestArgs& args) override;
    // The request stock asked at once (the levels changed, the timer ran
    // out).
    void SendMassRequest(int force);
    // The stock of the active page view of the active page frame.
    virtual CStockInfo* RequestStock() const;

    void OnAnswer(const PacketReader& answer) override;
    // Its answers are matched by its key and large-order pushes by type, of any request index.
    bool TakesEveryRequestIndex() const override { return true; }
    void OnColumnsChanged(const CString& scheme) override;
    unsigned LoadCellStyle() override { return kStretchColumns | kHorzLines; }
    CStockInfo* GetRowStock(int row) const override;
    // The row's stock in the active page view, the rows' codes its list.
    void OpenRowStock(UINT code, int x, int y) override;
    // The answer's trades replace the rows.
    void OnMassAnswer(const PacketReader& answer);
    // The push's large trades appended.
    void OnMassPush(const PacketReader& push);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy() override;
    // A header cell: the table's field menu; elsewhere the panel menu
    // (menu 26007) through the context menu.
    void OnRightRelease(UINT nFlags, CPoint point) override;
    void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    struct Trade {
        // The trade's copy of its stock record, in m_stocks.
        CStockInfo* stock = nullptr;
        int minute = 0;
        std::int32_t price = 0;
        // Lots for an answer's trade, shares for a pushed one.
        std::uint32_t volume = 0;
        // Shown when 1 to 999998 (answers only).
        std::int32_t trades = 0;
        // A pushed trade's lots take the price's colour, an answer's "+".
        bool pushed = false;
    };
    // The widest values of the trades listed: their texts are the widest
    // each value column shows.
    struct WidestValues {
        const CStockInfo* priceStock = nullptr;
        std::int32_t price = 0;
        std::uint32_t lots = 0;
        std::int32_t trades = 0;
    };
    // The nearest page frame among the parents, or null.
    PageFrame* OwningFrame() const;
    // The columns fill the grid's width, each giving up an equal share
    // when it is narrow. A value column (time, price, lots, trades) then
    // takes what its widest text lacks from the columns with room beside
    // their texts, and else from the name column: a name cut at its end
    // still tells the stock, a price cut at its start reads as another.
    void KeepValueColumnsWhole();
    // The widest text the column's field shows; the name column has none.
    CString WidestText(WORD field) const;
    // Whether the trade widened a value.
    bool NoteWidest(const Trade& trade);
    void ClearTrades();
    // A copy of the record the list keeps until it is cleared.
    CStockInfo* KeepStock(const CStockInfo& stock);
    CString TimeText(WORD marketType, int minute) const;
    CString PriceText(const CStockInfo& stock, std::int32_t price) const;
    // The lots shown for the trade.
    static std::uint32_t ShownLots(const Trade& trade);
    // The number of trades shown for the trade, 0 when none.
    static std::int32_t ShownTradeCount(const Trade& trade);
    // The page's rows written from their trades.
    void RedrawPage(const PageEntry* page) override;
    void FillRow(int row, const Trade& trade);
    // All trades laid out in time order, the page shown written.
    void ShowTrades();
    // The pushed trades not laid out yet laid out; the page shown is
    // written when they reach it.
    void ShowPushedTrades();
    void OnPaint();
    void ShowPanelMenu(CPoint client);

    MassLevels m_levels;
    int m_marketType = -1;
    UINT_PTR m_timer = 0;
    std::vector<Trade> m_trades;
    // Copies of the records of the trades, one per trade; a deque keeps
    // their places as it grows.
    std::deque<CStockInfo> m_stocks;
    // The trades the rows were laid out for.
    std::size_t m_shown = 0;
    WidestValues m_widest;
    bool m_refillPending = false;
    // Pushed trades wait for the paint asked for.
    bool m_layoutPending = false;
};
