#pragma once
// One block of the comprehensive ranking page ("综合排名"): a small grid
// of the leading stocks of one ranking kind (名称, 现价 and the ranking's
// value), titled by its kind instead of column headers. The multi-chart
// page binds each of its nine cells' grids to a kind, asks for all nine
// rankings through the first one and hands each grid its kind's records;
// the grid takes no answers of its own.

#include <string>

#include "grid/CKxGridTable.h"
#include "shell/PaneKeyGrid.h"
#include "views/RankingGrid.h"

class CZelGridTableSpe : public CKxGridTable, public RankingGrid, public PaneKeyGrid {
    DECLARE_DYNCREATE(CZelGridTableSpe)
public:
    // Rows asked for when the grid's height gives none.
    static constexpr int kDefaultRows = 9;
    static constexpr int kRowHeight = 21;

    CZelGridTableSpe();
    ~CZelGridTableSpe() override;

    void BindRanking(int cell, WORD kind) override;
    // Rows of the stocks of the records (those no market knows left out),
    // at most as many as the last request asked for.
    void OnRankingData(const BYTE* part, int length) override;
    std::string BuildRankingRequest(BYTE requestIndex, WORD market) override;
    CStockInfo* GetFocusRowStock() const override { return GetRowStock(GetFocusCell().row); }
    void OnColumnsChanged(const CString& scheme) override;
    void OnAnswer(const PacketReader& answer) override;
    int GetDefaultRowHeight(int row) const override;
    // Stretched columns, no lines between the cells.
    unsigned LoadCellStyle() override;

    // The rows the grid's height shows, kDefaultRows when that gives none.
    int VisibleRankingRows() const;
    // A row cut off by up to 4 pixels still counts as shown.
    GridCellRange GetVisibleCellRange(CRect* rect = nullptr) const override;
    // Pushes are wanted for every row, shown or not.
    int CollectStocks(StockRecordList& stocks, int mode) override;

    // The focus goes from the old block to the new one (key 0 for a click,
    // Tab or an arrow key from the page's splitter): Up and Down leave a
    // block only from its first or last row and arrive at the new block's
    // last or first row; the column stays. 1 when it moved.
    static int MoveFocusFrom(CZelGridTableSpe* to, CWnd* from, UINT key);
    BOOL TakePaneFocus(CWnd* from, UINT key) override;
    // The rows the last request of any ranking grid asked for.
    static int RequestedRows();
    int GetCell() const { return m_nCell; }
    // The value column takes its column's definition (the amounts') only in
    // the amount ranking; the other rankings' values are drawn as their
    // text alone.
    int DrawCell(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind, GridItem* columnItem = nullptr,
                 int* format = nullptr, CFont* font = nullptr, CFont* linkFont = nullptr,
                 const GridFlash* flash = nullptr) override;

protected:
    // The kind's title over the whole header row.
    void DrawGrid(CDC* dc, int xOffset, int block) override;
    // F5 opens the row's stock as a double click does; Tab and the arrow
    // keys go to the page's splitter first, which may move the focus to
    // another block.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The click makes this block the frame's focus view.
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    // Menu 26030 with the user's blocks in "加入到板块"; its command goes
    // to the frame.
    void OnRightRelease(UINT nFlags, CPoint point) override;

private:
    // The price against the previous close (the close itself without a
    // trade) and the ranking's value in hundredths.
    void WriteRankingCells(int row, const CStockInfo& stock, int price, int value);
    int LastDataRow() const { return GetRowCount() - 1; }
    bool HasDataRows() const { return GetRowCount() > GetFixedRowCount(); }

    int m_nCell = -1;
    WORD m_wKind = 0;
};
