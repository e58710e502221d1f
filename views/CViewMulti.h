#pragma once
// The multi-chart pages ("多图组合"): a page view split into a grid of
// cells, each a small page of its own (itself a CViewMulti without a
// splitter). By the pane kind: several stocks paged through a list, the
// intraday trends of the last days of one stock, several periods of one
// stock, the 3 x 3 comprehensive ranking, or the page type 132 in every
// cell. The cells hand their keys to the page through their splitter
// ("ZEL_PARENT_MSG"); the page asks for the data of all its cells in one
// batch and hands every answer to each of them.

#include <cstdint>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "platform/base/CSize.h"
#include "views/CViewCutPage.h"

class RankingGrid;

class CViewMulti : public CViewCutPage {
    DECLARE_DYNCREATE(CViewMulti)
public:
    // Pane kinds (the bits of the page's kind).
    static constexpr DWORD kModeRanking = 0x0100;
    static constexpr DWORD kModeStocks = 0x0200;
    static constexpr DWORD kModeDays = 0x0400;  // not a packet type
    static constexpr DWORD kModePeriods = 0x0800;
    static constexpr DWORD kModeEveryCell = 0x1000;
    static constexpr DWORD kModeOneStock = kModeDays | kModePeriods;
    // The comprehensive-ranking answer and its refresh.
    static constexpr int kRankingCells = 9;
    static constexpr UINT kRankingRefreshMs = 5000;
    // The page stock's stored record.
    static constexpr int kStockRecordSize = 52;

    CViewMulti();
    ~CViewMulti() override;

    // The page layout, then the pane kind and, for several stocks, the
    // page stock's record; a loaded page is built again from its kind.
    void Serialize(CArchive& ar) override;
    // The stored class name is read and dropped: the cells are the grid's.
    CViewCutPage* CreateNestedView(CArchive& ar, BOOL keepPage) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The current stock's record on the technical-analysis page, which is
    // not recorded twice in the page history.
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    BOOL IsMultiChartPage() override { return TRUE; }
    // The pane kind the grid gave the view.
    void SetMultiMode(DWORD kind) { SetPaneKind(kind); }
    // Before a new grid: the ranking timer stops, or the cells are let go.
    void ResetPanes() override { StopMultiPage(); }
    int ArrangePanes(UINT command, LPARAM argument, UINT again, LPARAM extra) override;
    // The cells of the page by the grid's command, the page record (a
    // PageInfo*) and the caller's stock list (a StockList*, may be none).
    int ArrangeCells(UINT command, const PageInfo* record, const StockList* stocks);
    void StopMultiPage();
    // "多股同列" (a record of type 256): the stocks of the record's market
    // side by side.
    int CreatePane256(const PageInfo& page) override;
    // A cell refreshes its page; the page asks for every cell's data in one
    // batch; the ranking for its rankings.
    void Refresh() override;
    // The frame asks its active view (a cell) again: the page asks for
    // all its cells.
    void RequestPageAgain() override;
    // The page hands changed formulas and settings on to each of its cells,
    // which are not in the frame's list of views.
    int OnCompileUpdate(WPARAM code, LPARAM data) override;
    // The grid covers the content (below the title band of several days),
    // its rows and columns in equal shares.
    void LayoutRegions(const RECT& rect, int code) override;
    CString GetTitleText() override { return GetViewTitle(); }
    CString GetViewTitle();
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    LRESULT DeliverAnswer(WPARAM wParam, const CommEvent* event) override;
    int SyncFocusView(int panelCode, CStockInfo* stock, CWnd* previous, CWnd* focus) override;
    // A ranking page's stock is its focus block's focus row's (what a
    // typed 02 or 10 opens).
    CStockInfo* GetCurrentStockInfo() override;
    // The ranking page's focus goes to the frame's focus view (a block).
    void SetContentFocus() override;
    // The stock of several days' title band.
    void DrawBackground(CDC* dc) override;

    // The process-wide cells of the last arranged page.
    static const std::vector<CViewMulti*>& GetCells();
    const StockList& GetPageStocks() const { return m_stocks; }
    int GetFirstIndex() const { return m_nFirstIndex; }
    const CStockInfo& GetPageStock() const { return m_pageStock; }
    BYTE GetAnswerState() const { return m_nAnswerState; }
    // The title of a ranking cell.
    static CString GetRankingTitle(int cell);
    static UINT_PTR GetRankingTimer();

protected:
    // The keys of a cell; 1 when taken.
    LRESULT OnParentKey(WPARAM wParam, LPARAM lParam);
    // A key the page takes from a cell (Algorithm of the cells' keys).
    int TakeCellKey(UINT key, UINT repeat, UINT flags);
    void OnDestroy();
    // A ranking page given the focus (its frame activated again after a
    // dialog) hands it on to its focus block.
    void OnSetFocus(CWnd* pOldWnd);
    void OnTimer(UINT_PTR nIDEvent);
    // A ranking page sized while its frame is active asks again, unless
    // the size before came while another frame was.
    void OnSizeLayout(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    // 29925 or 29929 "前复权" (on, or off when it is on), 29926 "后复权",
    // 29928 "不复权": the program's ex-rights, then every cell shows it.
    void OnExRightsCommand(UINT id);
    // A ranking part answer for the grid of a ranking cell.
    virtual void HandRankingPart(int cell, const std::vector<BYTE>& part);
    // The rankings asked for of the page's market; 0 when no grid made the
    // request.
    int SendRankingRequest();
    // A complete ranking answer split by its kinds; 0 when dropped. A live
    // answer (not the offline provider's) with the total-amount ranking
    // starts the refresh timer, after the first answer only before the
    // share market's close.
    int SplitRankingAnswer(const BYTE* data, int length, bool liveAnswer);

    DECLARE_MESSAGE_MAP()

private:
    // The page whose grid holds this cell, or none.
    CViewMulti* ParentPage();
    ST_SplitterWnd* Grid() const;
    void ArrangeRanking(const PageInfo& record);
    void ArrangeEveryCell(const PageInfo& record);
    bool ArrangeDays(PageInfo record, const StockList* stocks);
    bool ArrangePeriods(PageInfo record, const StockList* stocks);
    bool ArrangeStocks(PageInfo record, const StockList* stocks);
    void EqualCells();
    // Several days' price figures share one relative scale: the widest
    // day's reach from its previous close.
    void ShareDayScale();
    // The caller's list when it has stocks, else the stocks of the
    // record's market; false when that has none.
    bool TakeStockList(const PageInfo& record, const StockList* stocks);
    // A page of one stock without a known one shows the list's first.
    void TakeFirstStockUnlessKnown(PageInfo& record) const;
    CViewMulti* CellAt(int index) const;
    // The ranking grid of the cell, or none.
    static RankingGrid* RankingGridAt(int cell);
    // The cell opens the record and lays its regions out.
    void OpenCell(const PageInfo& record);
    void MakeFocusAndActive(CViewCutPage* cell);
    // The cells show the stocks from the first index on.
    void ShowStocksFromFirst();
    void ShowStockInEveryCell(CStockInfo* stock);
    // F5 switches every cell between its day and intraday page, F8 steps
    // its period; a cell that changed opens its record again.
    void SwitchCellPeriods(UINT key, UINT repeat, UINT flags);
    void RepaintTitleBand();
    // F3 to F5 of a page of one stock: the technical-analysis page (found
    // or opened) shows the page's stock and takes the key.
    void SendKeyToChartPage(UINT key, UINT repeat, UINT flags);
    int SendCellsRequests();
    void RunSpiritStock();

    BYTE m_nAnswerState = 1;
    WORD m_wRankingMarket = 0;
    StockList m_stocks;
    int m_nFirstIndex = 0;
    CSize m_titleSize{0, 20};
    int m_nRefreshOnSize = 1;
    CStockInfo m_pageStock;
    // While the cells take new stocks, they ask for nothing each.
    bool m_bHoldingRequests = false;
};
