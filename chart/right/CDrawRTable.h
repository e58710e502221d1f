#pragma once
// The base of the small quote tables of the right-hand panel: a drawable
// chart object (not a window) holding a row-major array of cell texts, the
// descriptors of its columns and rows, and their layout in one or more
// side-by-side groups. It paints frame, titles, labels and cells coloured
// by their first character, scrolls and selects with keys and the wheel,
// shows the value cell under the mouse, hands a double-clicked price to
// the trading side and asks for the quote of its stock. A subclass builds
// its descriptors, calls SetupTable and writes cell texts from the
// panel's data object it is given; no table reads an answer.

#include <memory>
#include <string>
#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "chart/right/RTableLineDef.h"
#include "chart/right/RightPanelData.h"
#include "comm/PacketWriter.h"

class CZelMainBase;
class FontItem;

class CDrawRTable : public CKxDrawObj, public RightPanelData::Client {
    DECLARE_DYNCREATE(CDrawRTable)
public:
    // Style bits of a table.
    static constexpr DWORD kStyleSeparatorBars = 0x0010;
    static constexpr DWORD kStyleGroupBars = 0x0020;
    static constexpr DWORD kStyleFillBackground = 0x0040;
    static constexpr DWORD kStyleBorderLeft = 0x0100;
    static constexpr DWORD kStyleBorderRight = 0x0200;
    static constexpr DWORD kStyleBorderTop = 0x0400;  // not a packet type
    static constexpr DWORD kStyleBorderBottom = 0x0800;
    static constexpr DWORD kStyleBorders = 0x0F00;
    static constexpr DWORD kStyleFixedRows = 0x1000;
    static constexpr DWORD kStyleSelectable = 0x2000;
    static constexpr DWORD kStyleTitleRow = 0x4000;
    static constexpr DWORD kStyleRowLabels = 0x8000;
    // SetupTable's style bits that leave the style alone.
    static constexpr WORD kKeepStyle = 0xFFFF;
    // The command that hands an order to the trading side, and its kinds.
    static constexpr UINT kOrderCommand = 0xD10;
    static constexpr UINT kTableCursor = 28550;
    // Marker glyphs are 10 pixels wide.
    static constexpr int kMarkerWidth = 10;
    // PS_INSIDEFRAME: the pen of the tables' borders and separators.
    static constexpr int kSeparatorStyle = 6;

    // What SetupTable takes besides the descriptors.
    struct Setup {
        WORD styleBits = 0;
        int columns = 1;
        int rowsPerGroup = 1;
        int groups = 1;
        FontItem* font = nullptr;
        int borderPenStyle = 0;
        int hMargin = 0;
        int vMargin = 0;
        const COLORREF* hBorderColour = nullptr;
        const COLORREF* vBorderColour = nullptr;
    };

    // The order a double click hands over (command kOrderCommand).
    struct OrderRecord {
        BYTE kind = 0;
        CStockInfo stock;
        float price = 0;
        DWORD reserved = 0;
    };

    // The set-up of the panel's tables: the font item, separator pens,
    // margins of 1 and the line colours "横线" and "竖线".
    static Setup PanelSetup(int columns, int rowsPerGroup, int groups, int fontItem);

    CDrawRTable();
    explicit CDrawRTable(const RECT& rect);
    ~CDrawRTable() override;

    // Copies the templates, measures labels and titles with the table's
    // font, sizes the cell array and lays the table out. 1.
    virtual int SetupTable(const Setup& setup, const std::vector<RTableLineDef>& columns,
                           const std::vector<RTableLineDef>& rows, CKxView* view);
    // The fonts changed: labels, titles and rows are measured again and
    // the table laid out in its place; the cells stay.
    void OnCompileUpdate(CKxView* view, WPARAM wParam, LPARAM lParam) override;
    // The width the columns and labels need in the table's font.
    int GetNeededWidth() const { return m_nNeededWidth; }
    // Takes copies of the records (the first is the table's stock), empties
    // the cells and scrolls to the top; a list-of-stocks table (a title row
    // and a first column in "名称文本") writes their names. Nothing for null.
    virtual void SetStocks(const CStockInfo* records, int count, CKxView* view);
    // The shown value cell whose text lies under the point (logical
    // coordinates) and the text as drawn; -1 and no text for none.
    virtual int HitTestText(int x, int y, CKxView* view, CString* text);
    virtual BOOL IsShowingStock(const StockCode& code) const;
    // The data object the table draws from (null: none); the table is its
    // client until given another. A history window's table makes it read
    // past days.
    void SetPanelData(RightPanelData* data);
    void PanelDataGone() override { m_pData = nullptr; }
    RightPanelData* GetPanelData() const { return m_pData; }

    // Stores nothing.
    void Serialize(CArchive& ar) override;
    BOOL IsKindOfClass() const override;
    // Lays the table out in the rectangle; the object then takes the size
    // its rows and columns need, at the rectangle's top-left corner.
    int SetRect(const RECT& rect, CKxView* view) override;
    // The position rectangle, rowsPerGroup text lines high.
    CRect GetClientRect() const override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    // The order hand-off: kinds 2-5 take the selected cell, others the point.
    int OnLButtonDblClk(UINT kind, int x, int y) override;
    // Hover of value cells (device point of the view's window).
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnContextMenu(int x, int y) override;
    // The 28-byte quote request of the table's stock.
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    // Every packet the table asks for: its request, and what a subclass
    // asks for besides.
    virtual void AppendRequests(int requestIndex, std::vector<const CStockInfo*>* stocks,
                                std::vector<std::string>* packets);
    HCURSOR GetHandleCursor(int handle) const override;
    void Draw(CDC* dc, const RECT& clip) override;
    // Row selection of selectable tables: the cell index + 1, else 0.
    int HitTestHandle(int x, int y, CKxView* view, int selectByIndex = 0, UINT flags = 0) override;
    // Moves the selection (and with it the first shown row).
    int OnCursorKey(UINT key, int a, int b, CKxView* view) override;
    // An Enter key-down to the view's window.
    void EditProperties(int handle, CKxView* view) override;

    // Frame, background, titles and labels (those meeting the clip
    // rectangle when one is given).
    void DrawFrame(CDC* dc, const CRect* clip = nullptr);
    // Stores the text (nothing outside the columns or cells); a changed
    // cell's rectangle joins the update rectangle. Whether it changed.
    BOOL SetCellText(int column, int row, const CString& text);
    void GetCellText(int index, CString& text) const;
    // The cell's rectangle; false and an empty one when it is not shown.
    BOOL GetCellRect(int column, int row, RECT* rect) const;
    void SetScrollPos(CKxView* view, int firstColumn, int firstRow);
    // Selectable tables only: -1 otherwise or for an index outside the
    // cells (which clears the selection); else the index.
    int SelectCell(int index, CKxView* view);
    void GrowRows(int rows);
    CPoint CellIndexToPos(int index) const;
    // The wheel of scrolling tables: a key up or down per 120.
    int ScrollByWheel(UINT flags, short delta, int x, int y);
    // With a DC, draws the update rectangle at once; else asks the view.
    void RedrawUpdateRect(CKxView* view, CDC* dc);
    // Starts collecting changed cells into the update rectangle.
    void ClearUpdateRect() {
        m_rcUpdate.SetRectEmpty();
        m_changedCells.clear();
    }
    // Asks the view to repaint each cell changed since ClearUpdateRect,
    // one cell at a time, so that nothing between them is drawn again.
    void RepaintChangedCells(CKxView* view);

    // The key of the table's requests: its id in the object-id table.
    DWORD GetRequestKey() const { return m_requestKey; }
    int GetColumnCount() const { return m_nColumns; }
    int GetRowsPerGroup() const { return m_nRowsPerGroup; }
    int GetRowCount() const { return m_nRowCount; }
    void SetRowCount(int rows) { m_nRowCount = rows; }
    int GetGroupCount() const { return m_nGroups; }
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }
    int GetFirstRow() const { return m_nFirstRow; }
    int GetFirstColumn() const { return m_nFirstColumn; }
    CPoint GetSelection() const { return {m_nSelColumn, m_nSelRow}; }
    int GetHoverCell() const { return m_nHoverCell; }
    int GetLabelWidth() const { return m_nLabelWidth; }
    int GetTitleHeight() const { return m_nTitleHeight; }
    const std::vector<RTableLineDef>& GetColumnDefs() const { return m_columnDefs; }
    const std::vector<RTableLineDef>& GetRowDefs() const { return m_rowDefs; }
    std::vector<RTableLineDef>& RowDefs() { return m_rowDefs; }
    FontItem* GetFontItem() const { return m_pFont; }
    const std::vector<std::unique_ptr<CStockInfo>>& GetStocks() const { return m_stocks; }

protected:
    // A request of the table's stock, its header written: type, index, the
    // table as key, the stock, count and option 0.
    PacketWriter RequestWriter(WORD type, int requestIndex, std::int16_t count) const;
    // The 28-byte request of the type for the table's stock (header, then
    // the stock's code), which joins stocks; empty without a stock.
    std::string StockRequest(WORD type, int requestIndex, std::vector<const CStockInfo*>* stocks) const;
    // The main data object of the table's view.
    CZelMainBase* GetMainData(CKxView* view) const;
    // Whether the table was given a data object and shows its stock.
    bool ShowsPanelStock() const { return m_pData != nullptr && IsShowingStock(m_pData->GetStockCode()) != FALSE; }
    // When the table shows the data's stock: writes its cells (write) and
    // repaints the ones that changed.
    template <class Write>
    void RefreshCells(CKxView* view, Write write) {
        if (!ShowsPanelStock()) return;
        ClearUpdateRect();
        write();
        if (IsVisible()) RepaintChangedCells(view != nullptr ? view : GetView());
    }
    CKxView* ViewOr(CKxView* view) const { return view != nullptr ? view : m_pView; }
    // The descriptor of a cell: its row's with row labels, else its column's.
    const RTableLineDef& CellDef(int index) const;
    const RTableLineDef& RowDef(int index) const;
    // The place of a cell's text (empty cells take the placeholder first).
    CRect GetTextRect(CDC* dc, int index);
    // The value area: the object rectangle less borders, title, label
    // column, and narrowed to one group.
    CRect DeflateRect(CRect rect) const;
    CRect InflateRect(CRect rect) const;
    // Visits the visible cells from the first drawn one; stops when the
    // visitor answers false.
    template <class Visit>
    void ForEachVisibleCell(Visit visit) const;
    void RepaintCell(int column, int row, CKxView* view);
    // The widest text a column shows (none: the title alone sizes it).
    virtual CString ColumnSample(int column) const {
        (void)column;
        return {};
    }
    // The cursor keys' new first row, or -1 when the key does nothing.
    int NextAnchorRow(UINT key, int row) const;

    std::vector<CString> m_cells;
    // The measured size of each cell's text in the table's font, cx < 0
    // until measured; painting measures a text once.
    std::vector<CSize> m_textSizes;
    int m_nColumns = 0;
    int m_nRowsPerGroup = 0;
    int m_nRowCount = 0;
    int m_nGroups = 1;
    int m_nTitleHeight = 0;
    int m_nLabelWidth = 0;
    int m_nSelColumn = 0;
    int m_nSelRow = 0;
    int m_nFirstColumn = 0;
    int m_nFirstRow = 0;
    std::vector<RTableLineDef> m_columnDefs;
    std::vector<RTableLineDef> m_rowDefs;
    FontItem* m_pFont = nullptr;
    int m_nBorderPenStyle = 0;
    int m_nHMargin = 0;
    int m_nVMargin = 0;
    const COLORREF* m_pHBorderColour;
    const COLORREF* m_pVBorderColour;
    int m_nHoverCell = -1;
    // The records of SetStocks; the first is also the object's record.
    std::vector<std::unique_ptr<CStockInfo>> m_stocks;
    DWORD m_requestKey;
    // The cells SetCellText changed since ClearUpdateRect.
    std::vector<int> m_changedCells;
    RightPanelData* m_pData = nullptr;

private:
    // Sizes rows, label column and columns from their texts in the
    // table's font.
    void MeasureLines(CKxView* view);
    void LayoutRows(int& h);
    void LayoutColumns(int& w);
    void DrawCell(CDC* dc, int index, const CRect& clip);
    void DrawGroupTitles(CDC* dc, const CRect& area, int left, const CRect& clip);
    void DrawGroupLabels(CDC* dc, const CRect& area, int group, int left, int top, const CRect& clip);
    // Empties the cells and forgets their measured sizes (clear), or keeps
    // both for the cells that stay.
    void ResizeCells(std::size_t count, bool clear);
    // The text of a cell as drawn: the prefix dropped unless the
    // descriptor keeps it (a '+' is dropped always).
    static CString DrawnText(const RTableLineDef& def, const CString& text);

    // The sizes the rows and columns were set up with.
    struct LineSize {
        int size;
        int minSize;
    };
    std::vector<LineSize> m_rowSizes;
    std::vector<LineSize> m_columnSizes;
    int m_nNeededWidth = 0;
};

template <class Visit>
void CDrawRTable::ForEachVisibleCell(Visit visit) const {
    if (m_nRowCount <= 0 || m_nColumns <= 0 || m_nRowsPerGroup <= 0) return;
    // The rectangles of GetCellRect, each from the one before it.
    const CRect area = DeflateRect(m_rect);
    const int groupWidth = m_rect.Width() / m_nGroups;
    auto columnSize = [this](int column) {
        return static_cast<std::size_t>(column) < m_columnDefs.size() ? m_columnDefs[column].size : 0;
    };
    int lastRow = -1;
    int top = 0;
    int left = 0;
    for (int index = m_nFirstRow * m_nColumns + m_nFirstColumn; index >= 0 && index < GetCellCount(); ++index) {
        const int row = index / m_nColumns;
        const int column = index % m_nColumns;
        const int visible = row - m_nFirstRow;
        if (row >= m_nRowCount || visible < 0 || visible >= m_nGroups * m_nRowsPerGroup) return;
        const int first = visible / m_nRowsPerGroup * m_nRowsPerGroup;
        const int line = visible % m_nRowsPerGroup;
        if (row != lastRow) {
            if (row == lastRow + 1 && line > 0) {
                top += RowDef(first + line - 1).size;
            } else {
                top = area.top;
                for (int k = first; k < first + line; ++k) top += RowDef(k).size;
            }
            left = area.left + visible / m_nRowsPerGroup * groupWidth;
            for (int c = 0; c < column; ++c) left += columnSize(c);
            lastRow = row;
        } else {
            left += columnSize(column - 1);
        }
        if (!visit(index, CRect(left, top, left + columnSize(column), top + RowDef(first + line).size))) return;
    }
}
