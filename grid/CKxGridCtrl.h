#pragma once
// The owner-drawn table window under every report and detail table: rows
// and columns of text cells, a band of fixed (header) rows at the top and
// fixed columns at the left, a height per row and a width per column, a
// focus cell and a selection. Derived tables bind the columns to fields
// (the item data of a header cell of row 0 is then the column's item, a
// GridItem) and override the virtual operations.
//
// Every cell of every row exists. Rows cut off by SetRowCount stay alive
// until the deletion timer fires two seconds later, so a row or cell
// obtained before the cut may be used while the current message is
// handled; nothing may keep one longer.

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "chart/core/CObjectTitle.h"
#include "grid/GridCell.h"
#include "grid/GridCellId.h"
#include "grid/GridCellRange.h"
#include "grid/GridEditCommands.h"
#include "grid/GridFileExport.h"
#include "grid/GridFlash.h"
#include "grid/GridItem.h"
#include "grid/GridPrinter.h"
#include "grid/GridRow.h"
#include "grid/GridRows.h"
#include "grid/GridRowsClient.h"
#include "grid/GridSelection.h"
#include "grid/GridSizes.h"
#include "grid/LocalSortCache.h"
#include "platform/afx/CWnd.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "widgets/CDragImageSource.h"

class CCmdUI;
class CDC;
class CFont;
class CPrintInfo;
class CStockInfo;
class GridDataObject;
class CScrollBar;
class CKxChildFrame;
class CViewCutPage;

class CKxGridCtrl : public CWnd, public CObjectTitle, public CDragImageSource, private GridRowsClient {
    DECLARE_DYNCREATE(CKxGridCtrl)

public:
    static constexpr const char* kClassName = "ZELGridCtrl";

    // Flag bits.
    static constexpr unsigned kNoLines = 0x1;
    static constexpr unsigned kHorzLines = 0x2;
    static constexpr unsigned kVertLines = 0x4;
    static constexpr unsigned kBothLines = 0x8;
    static constexpr unsigned kEditable = 0x10;
    static constexpr unsigned kModified = 0x20;
    static constexpr unsigned kDragSource = 0x40;
    static constexpr unsigned kListMode = 0x80;
    static constexpr unsigned kCanDraw = 0x100;
    static constexpr unsigned kMultiSelect = 0x200;
    static constexpr unsigned kSortArrow = 0x400;
    static constexpr unsigned kWantTab = 0x800;
    static constexpr unsigned kFlatFixedCells = 0x4000;
    static constexpr unsigned kRaisedFixedCells = 0x8000;
    static constexpr unsigned kResizeRows = 0x10000;
    static constexpr unsigned kResizeColumns = 0x20000;
    static constexpr unsigned kNotifyOwner = 0x40000;
    static constexpr unsigned kStretchColumns = 0x80000;
    static constexpr unsigned kBigFont = 0x100000;
    static constexpr unsigned kDefaultFlags = 0x27FC1;
    // The bits the grid-line style sets.
    static constexpr unsigned kStyleBits = kNoLines | kHorzLines | kVertLines | kBothLines | kFlatFixedCells;

    // SetPagedRowCount: stay on the current page.
    static constexpr int kKeepCurrentPage = 0x1000000;

    // A page of the paged layout: its first and last table rows. Ints, not
    // the 16-bit words of the report request: a day's ticks exceed 32767.
    struct PageEntry {
        int first;
        int last;
    };

    // Frees the rows cut off by a shrink.
    static constexpr UINT_PTR kRowDeletionTimer = 4112;
    static constexpr UINT kRowDeletionDelay = 2000;

    CKxGridCtrl(int rows = 0, int columns = 0, int fixedRows = 0, int fixedColumns = 0);
    ~CKxGridCtrl() override;

    // After the grid's own map, the edit commands' target.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Registers the window class unless it exists; a failure throws the
    // resource exception. 1.
    static int RegisterWindowClass();
    // The big-font bit of the process-wide option, read from the profile
    // once; after that a non-zero value replaces the option and is stored.
    static unsigned IsBigFontMode(int newValue);

    // Creates the window (an id of 0 takes the next of a process-wide
    // count from 1002) and sizes every row and column by the settings.
    // The id, 0 when the window could not be made.
    int Create(const RECT& rect, CWnd* parent, UINT id, DWORD style);

    CKxChildFrame* GetParentChildFrame() const;
    CViewCutPage* GetParentPageView() const;
    virtual CViewCutPage* GetHostView() const { return GetParentPageView(); }
    // Makes the window the focus view of the parent child frame: 0 without
    // one, else 1.
    virtual int ActivateInFrame(CWnd* window);
    // Tells the owner (else the parent) with a GridNotify when the grid
    // notifies and has a window; the answer, else 0.
    LRESULT SendNotify(int row, int column, int code);

    unsigned GetGridFlags() const { return m_flags; }
    // While one lives, the cells written wait for the grid's next paint
    // instead of being painted one at a time, and the scroll bars wait for
    // the last row; at its end the bars are updated and the grid is
    // invalidated.
    class CellPaintHold {
    public:
        explicit CellPaintHold(CKxGridCtrl& grid) : grid_(grid) { ++grid_.m_cellPaintHolds; }
        ~CellPaintHold() { grid_.ReleaseCellPaintHold(); }
        CellPaintHold(const CellPaintHold&) = delete;
        CellPaintHold& operator=(const CellPaintHold&) = delete;

    private:
        CKxGridCtrl& grid_;
    };
    void ModifyGridFlags(unsigned bits, BOOL redraw);
    // The grid-line style bits (kStyleBits) replaced; repainted.
    void SetGridLines(unsigned lines);
    void InvalidateGrid();
    CDC* GetGridDC();
    COLORREF GetGridBackgroundColor() const;
    // The grid-line bits of the style option.
    virtual unsigned LoadCellStyle();
    // With reload, the grid-line bits are taken again from the option.
    virtual void UpdateStyle(BOOL reload);
    // The grid-line style (the digit "1" to "4" first in the text) kept in
    // the style option and written into the current scheme's template.
    virtual void SaveCellStyle(LPCTSTR text);

    // Rows, columns and sizes. Counts below a fixed count lower it.
    int GetRowCount() const { return m_rowCount; }
    int GetColumnCount() const { return m_columnCount; }
    int GetFixedRowCount() const { return m_fixedRowCount; }
    int GetFixedColumnCount() const { return m_fixedColumnCount; }
    BOOL SetRowCount(int count);
    BOOL SetColumnCount(int count);
    BOOL SetFixedRowCount(int count);
    BOOL SetFixedColumnCount(int count);
    // The index of the new row (-1 appends); the heading becomes the text
    // of column 0. -1 for a position past the rows.
    int InsertRow(LPCTSTR heading, int position = -1);
    // The index of the new column (-1 appends); -1 for a position past the
    // columns, -2 when the field already has a column.
    int InsertColumn(WORD fieldId, int position = -1, BOOL updateScrollBars = TRUE);
    BOOL DeleteRow(int row);
    BOOL DeleteColumn(int column, BOOL updateScrollBars = TRUE);
    // Every row below the header rows; the sort is forgotten.
    void DeleteNonFixedRows();
    void DeleteAllItems(BOOL clearSelection = TRUE);

    int GetRowHeight(int row) const;
    BOOL SetRowHeight(int row, int height);
    // Rows first to end - 1; -1 for first is 0, for end the row count.
    BOOL SetRowHeights(int height, int first = -1, int end = -1);
    int GetColumnWidth(int column) const;
    // Also stores the width, in characters of the column's font, in the
    // column's definition.
    BOOL SetColumnWidth(int column, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    int GetTotalRowHeight() const;
    int GetTotalColumnWidth() const;
    // The width of a new column of the field: its width in characters
    // times the wider average character of the fixed-column and body fonts.
    int GetFieldColumnWidth(WORD fieldId);

    // Cells. The rows are the model the grid draws: a table writes them
    // and the grid redraws the cells it is told of.
    GridRows& Rows() { return m_rows; }
    BOOL IsValidCell(int row, int column) const;
    BOOL IsValidCellRange(const GridCellRange& range) const;
    GridRow* GetRow(int row) const;
    GridCell* GetCell(int row, int column) const;
    GridCellId GetFocusCell() const { return m_focusCell; }
    // Stores the focus cell, redrawing nothing; the cell it had before.
    GridCellId SetFocusCell(int row, int column);
    // The column item of header cell (0, column), or null.
    GridItem* GetHeaderItem(int column) const;
    virtual CString GetItemText(int row, int column) const;
    virtual CString GetItemText2(int row, int column) const;
    virtual BOOL SetItemText(int row, int column, LPCTSTR text);
    virtual LPARAM GetCellObject(int row, int column) const;
    BOOL SetItemData(int row, int column, LPARAM data);
    int GetItemState(int row, int column) const;
    BOOL SetItemState(int row, int column, int state);
    int* GetItemStateRef(int row, int column) const;
    BOOL IsCellEditable(int row, int column) const;
    // Fills what the item's mask asks for; FALSE when the cell is missing.
    BOOL GetItem(GridItem& item) const;
    // The same for callers holding the column item and the body format.
    BOOL GetItemFromColumn(GridItem& item, GridItem* columnItem, int* bodyFormat) const;
    int GetCellFormat(int row, int column) const;
    BOOL SetCellFormat(int row, int column, int format);
    // Header texts by field id, asked before a column item's title.
    std::unordered_map<WORD, CString>& GetHeaderTexts() { return m_headerTexts; }
    // Empties the texts and state of every non-fixed cell.
    virtual void ClearCells();
    virtual void ClearCellData(GridCell* cell, int row, int column);
    // {row count, column count, -1, -1} without a selection.
    GridCellRange GetSelectedCellRange() const;
    void ClearSelection();
    int FindRowOfCell(const GridCell* cell, int column) const;
    BOOL HasCellValue(int row, int column) const;
    virtual int FindFirstEmptyRow(int column) const;

    // Layout. The grid rectangle: the client area, one block wide when rows
    // are shown in several blocks side by side.
    void GetGridRect(CRect& rect) const;
    // The part of the grid rectangle below the fixed rows; TRUE when it
    // changed.
    virtual BOOL RecalcClientRect();
    const CRect& GetCellAreaRect() const { return m_cellArea; }
    GridCellId GetTopLeftNonFixedCell() const;
    // The visible non-fixed cells, and the rectangle they cover.
    virtual GridCellRange GetVisibleCellRange(CRect* rect = nullptr) const;
    int GetVisibleRowCount() const;
    int GetRowBeforeTop() const;
    // The top-left corner of the cell; FALSE outside the table or for a
    // scrollable cell scrolled out above or to the left.
    BOOL GetCellOrigin(int row, int column, CPoint& point) const;
    // The cell's rectangle (right and bottom inclusive) in its row block.
    BOOL GetCellRect(int row, int column, CRect& rect) const;
    BOOL IsCellVisible(int row, int column) const;
    // The cell under the point: -1 for no column, the row count below the
    // last row; points in later row blocks address column 1.
    GridCellId HitTest(CPoint point, BOOL includeFixed) const;
    // Invalidates the cell's rectangle with its right and bottom lines.
    void InvalidateCellRect(int row, int column);
    // Rows shown in blocks side by side, without grid lines.
    void SetRowBlocks(int blocks);
    int GetRowBlocks() const { return m_rowBlocks; }

    // Scrolling. Positions are pixels of content; in the paged layout the
    // vertical bar holds the page.
    int GetScrollPos32(int bar, BOOL track = FALSE) const;
    BOOL SetScrollPos32(int bar, int position, BOOL redraw = TRUE);
    virtual void UpdateScrollBars();
    void UpdateHorzScrollBar();
    void UpdatePagedScrollBars();
    int GetVertScrollMax() const { return m_vertMax; }
    int GetHorzScrollMax() const { return m_horzMax; }
    virtual int UsesOwnVertScrollBar() const { return 1; }
    virtual int UsesOwnHorzScrollBar() const { return 1; }
    // Scrolls by line steps until the cell shows; -1 steps: as needed.
    void ScrollToCell(int row, int column, int leftSteps, int rightSteps);
    void ScrollRowIntoView(int row, int k);
    // After a size change; with repage the paged layout is rebuilt.
    void OnSizeBody(BOOL repage);
    // Adds the shortfall of the column widths against the grid's width.
    void StretchColumns();

    // The paged layout: set by tables that page their rows.
    void SetPaged(BOOL paged) { m_paged = paged; }
    BOOL IsPaged() const { return m_paged; }
    // Builds the page table for total rows (fixed ones included) and shows
    // the page of rowToShow; FALSE when there is no room for rows.
    BOOL SetPagedRowCount(int total, int rowToShow, int options);
    // One row added at the end; TRUE when it started a page.
    BOOL AppendPagedRows(int count);
    // Makes the page holding the table row current; the page count.
    int FindPageOfRow(int row);
    const PageEntry* GetCurrentPageRange() const;
    int GetPageCount() const { return m_pageCount; }
    int GetCurrentPage() const { return m_currentPage; }
    // Only the index: the next page scroll moves on from it (-1 before
    // the first page, the page count after the last).
    void SetCurrentPageIndex(int page) { m_currentPage = page; }
    int GetRowsPerBlock() const { return m_rowsPerBlock; }
    void SetPendingRow(int row) { m_pendingRow = row; }
    // Shows the page of the table row; with move it becomes current.
    void GoToPage(int row, BOOL move);
    int GetFocusDataRow() const;
    // With hint 0 and several pages the page table is built again.
    void RefreshCurrentPage(int pageIndexHint);
    // Page Up, Page Down, Home and End move between pages.
    virtual void OnScrollKey(UINT key);
    void DeletePageTable();
    void ResizePageTable(int count);
    // The derived table fills and paints the page.
    virtual void RedrawPage(const PageEntry* page) { (void)page; }
    // Once after a burst of page changes.
    virtual void OnPageChanged() {}
    // The one-shot procedure of the page-key timer, whose id is the grid:
    // the timer killed, then the grid's OnPageChanged (nothing more for a
    // null id).
    static void DeferredGridTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
    // Whether the header rows are drawn by the table itself.
    virtual int IsCustomHeader() const { return 0; }

    // Sort state.
    int GetSortColumn() const { return m_sortColumn; }
    void SetSortColumn(int column) { m_sortColumn = static_cast<short>(column); }
    // 1 ascending, 0 descending.
    BYTE GetSortOrder() const { return m_sortOrder; }
    // A header click's order: -1 reverses the order of the sort column,
    // or makes another column the sort column, ascending; other values
    // are the order.
    void TakeHeaderOrder(int column, int order);
    void SetSortOrder(BYTE order) { m_sortOrder = order; }

    // Drawing. Cell rectangles hold their right and bottom lines (as
    // GetCellRect gives them); the kind's low word is one of these, a
    // header cell's high word the right end of its row block. Each answers
    // 1 when it drew.
    static constexpr int kCellPlain = 0;
    static constexpr int kCellLastRow = 1;
    // The last header cell of a block: text only while it starts inside.
    static constexpr int kCellBlockEnd = 2;
    // A fixed cell without borders on red.
    static constexpr int kCellRedFixed = 3;
    // A body cell crossing its block's edge: background and lines only.
    static constexpr int kCellCut = 5;
    virtual void OnDraw(CDC* dc);
    // One row block at x offset xOffset.
    virtual void DrawGrid(CDC* dc, int xOffset, int block);
    // A header cell or a fixed-column cell; fonts left null are the cell's.
    virtual int DrawFixedCell(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind,
                              GridItem* columnItem = nullptr, int* format = nullptr, CFont* font = nullptr);
    // The text of a cell that DrawFixedCell draws, in the cell's text area.
    virtual void DrawFixedCellText(CDC* dc, int row, const GridItem& item, const CString& shown, const CRect& area,
                                   UINT format);
    // A body cell: 0 without a column item or while the grid may not draw.
    virtual int DrawCell(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind,
                         GridItem* columnItem = nullptr, int* format = nullptr, CFont* font = nullptr,
                         CFont* linkFont = nullptr, const GridFlash* flash = nullptr);
    virtual int DrawCellItem(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind,
                             GridItem* columnItem, int* format, CFont* font, CFont* linkFont, GridItem& item,
                             const GridFlash* flash);
    // The cell's value as a bar between minimum and maximum.
    virtual int DrawCellContent(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind,
                                GridItem* columnItem, int* format, CFont* font, CFont* linkFont, GridItem& item,
                                float maximum, float minimum);
    // A text whose "<sub>" parts are drawn two thirds high.
    static void DrawSubText(CDC* dc, const CString& text, CRect rect, UINT format);
    // Highlights (selected) or un-highlights the non-fixed rows and
    // redraws them; flags are the mouse key bits (Ctrl keeps the selection).
    virtual void DrawRows(CDC* dc, int first, int last, BOOL selected, UINT flags);
    // Draws the cell now, through dc or a client DC of its own.
    BOOL RedrawCell(int row, int column, CDC* dc = nullptr, const GridFlash* flash = nullptr);
    BOOL RedrawRow(int row);
    virtual void RedrawVisibleCells();
    void RedrawFixedRows();
    virtual void SetCellHighlight(int row, int column, BOOL off);
    // Whether a cell of the mark columns shows no text.
    virtual BOOL IsMarkCell(CDC* dc, int row, int column, const CRect& rect, const GridItem& item,
                            GridItem* columnItem);
    // Whether the changed value of the column flashes.
    static BOOL IsFlashField(const GridFlash* flash, GridItem* columnItem);
    // The two-level title of a grouped column; 1 when it drew the text.
    virtual int DrawGroupedHeader(CDC* dc, int row, int column, const CRect& rect, const GridItem& item,
                                  GridItem* columnItem);
    // A header row drawn by the table; non-zero when it drew.
    virtual int DrawCustomHeaderRow(CDC* dc, int row, int xOffset) {
        (void)dc;
        (void)row;
        (void)xOffset;
        return 0;
    }
    // One value of the field, coloured by its sign, outside any grid.
    static void DrawSignedFieldText(CDC* dc, const CString& text, WORD fieldId, CRect rect, UINT format);
    void DrawDragCell(CDC* pDC, int nRow, int nColumn, const RECT& rect) override;

    // The style word of the column last sorted (ColumnDef's bits).
    int GetSortFlags() const { return m_sortFlags; }
    LocalSortCache& GetLocalSortCache() { return m_localSort; }

    // Sorting (CKxGridCtrlSort.cpp). Sorts the data rows by the column's
    // texts; with keepFocus the focus follows its cell. 0 when nothing was
    // sorted.
    int SortColumn(int column, BOOL ascending, BOOL keepFocus);
    // Quick sort of whole rows first to last (-1: the last row); rows that
    // compare equal are never swapped. 1 when it sorted.
    virtual int SortRows(int column, BOOL ascending, int first, int last);
    // -1, 0 or 1 under the sort flags: numbers the larger first (-1 when a
    // is larger), so that ascending sorts put them smallest first; other
    // texts by their bytes, so that ascending sorts put them last first.
    virtual int CompareCells(const CString& a, const CString& b) const;
    // Whether the sort column's field is not the local sort's.
    virtual BOOL IsSortStale() const;
    // Forgets the sort column and the local sort; 0 when none was set.
    virtual WORD ClearSortState(UINT flags);
    // FALSE for the serial-number and marker columns.
    virtual BOOL CanSortColumn(int row, int column);

    // The edit commands (GridEditCommands) copy this stock.
    virtual CStockInfo* GetCurrentStock() const { return nullptr; }
    GridEditCommands& GetEditCommands() { return m_editCommands; }

    // Saving and printing.
    GridFileExport& GetFileExport() { return m_fileExport; }
    GridPrinter& GetPrinter() { return m_printer; }
    // Shown bold at the right of the printed title.
    virtual CString GetTipText() const { return CString(); }

    // Widths from the definitions (CKxGridCtrlWidths.cpp): the field's
    // column gets its definition's characters in its font; nothing
    // without a column.
    void SetColumnWidthByField(WORD fieldId);
    // The same for the column, one pixel wider when it has an item.
    void SetColumnWidthFromDef(int column);
    // Switches the big quote font for every grid; rows take its height.
    void ToggleBigFont();

    // Columns bound to fields; the tables answer these.
    virtual GridItem* FindColumnItem(WORD fieldId, int& index) const;
    virtual GridItem* GetColumnItemByField(WORD fieldId) const;
    virtual int GetColumnIndexByField(WORD fieldId) const;
    virtual GridItem* GetColumnItem(int column) const;
    // After InsertColumn has made the column.
    virtual void InsertFieldColumn(WORD fieldId, int position);
    // After DeleteColumn has removed the column.
    virtual BOOL RemoveColumn(int column);

    // Fonts: 0 header rows, 1 fixed columns, 2 body cells.
    virtual CFont* GetFixedFont(int kind) const;
    // The font item of the body cells ("报表动态文本" unless set).
    static constexpr int kBodyFontItem = 2007;
    // The settings' font member of the big quote font ("表格大字报价字体"),
    // which is not among the listed font items.
    static constexpr int kBigQuoteFontMember = 33;
    void SetBodyFontItem(int item) { m_bodyFontItem = item; }
    // A grid with a body font of its own keeps its body rows one line of
    // that font high, the height of "A" with the margin the big font's
    // rows have, also after the settings changed the font; before each
    // paint.
    virtual void FitRowsToBodyFont(CDC& dc);
    virtual CFont* GetFontOverride() const { return nullptr; }
    virtual CFont* GetCellFont(int row, int column) const;

    // Measuring (a text's extent with a margin) and fitting sizes to texts.
    virtual CSize GetCellExtent(int row, int column, const CString& text, CDC* dc) const;
    virtual CSize GetCharsExtent(int row, int column, int count, CDC* dc) const;
    virtual CSize GetFixedCellExtent(int row, int column, CDC* dc) const;
    // The widest text of the column's rows in the dc's font.
    int MeasureColumnText(int column, int firstRow, int lastRow, CDC* dc, BOOL update);
    // The pixels a body cell of the column draws the text in, in the dc's
    // font: without the sign the column's style drops, with the sign mark
    // the style draws beside it.
    int GetDrawnTextWidth(int column, const CString& text, CDC* dc) const;
    // The height the column titles need; 0 without titles.
    int GetRowTextHeight(int row, CDC* dc) const;
    BOOL FitColumnToText(int column, BOOL updateScrollBars);
    BOOL FitRowToText(int row, BOOL updateScrollBars);
    // Widths from the definitions, heights of the header rows.
    void SizeColumnsFromDefs();
    void FitVisibleColumns(BOOL updateScrollBars);
    void SetColumnDefWidth(int column, int width);
    // Whether the point lies on the text of a price cell.
    virtual BOOL HitPriceText(CPoint point, GridCellId& cell) const;
    virtual void OnEditCell(int row, int column, UINT key);

    virtual GridCell* CreateCell(int row, int column);
    // The settings option whose value picks the grid lines; 0 for none.
    virtual int GetStyleOptionId() const { return 0; }
    virtual int GetHeaderRowHeight(int row) const;
    virtual int GetDefaultColumnWidth(int column) const;
    virtual int GetDefaultRowHeight(int row) const;
    // The height of rows made from now on.
    void SetDefaultRowHeight(int height) { m_defaultRowHeight = height; }

    // The mouse: what a press started (GetMouseMode).
    static constexpr int kMouseIdle = 0;
    static constexpr int kMouseSelectAll = 1;
    static constexpr int kMouseSelectColumns = 2;
    static constexpr int kMouseSelectRows = 3;
    static constexpr int kMouseSelectCells = 4;
    static constexpr int kMouseOverRowDivider = 6;
    static constexpr int kMouseSizingRow = 7;
    static constexpr int kMouseOverColumnDivider = 8;
    static constexpr int kMouseSizingColumn = 9;
    static constexpr int kMouseFocusPressed = 10;
    static constexpr int kMouseRowHandle = 13;
    static constexpr int kMouseHeaderPressed = 14;
    // Scrolls while the button is held at the edge of the cells.
    static constexpr UINT_PTR kDragScrollTimer = 513;
    static constexpr UINT kDragScrollInterval = 25;
    // Sent to the drop target, with the grid's window and a GridStockDrop,
    // when a row's stock is dropped outside the grid.
    static constexpr UINT kStockDropMessage = 0x465;
    struct GridStockDrop {
        int kind;
        CKxGridCtrl* grid;
        CStockInfo* stock;
    };
    // SetItemTextEx: the cell is redrawn at once.
    static constexpr UINT kRedrawNow = 4;

    int GetMouseMode() const { return m_mouseMode; }
    GridCellId GetAnchorCell() const { return m_anchorCell; }
    // The page view that takes stocks dragged out of the grid.
    void SetDropTarget(CWnd* target) { m_dropTarget = target; }
    CWnd* GetDropTarget() const { return m_dropTarget; }

    // A header cell was clicked: -1 toggles or starts a sort, 0 or 1 sorts
    // descending or ascending.
    virtual void OnHeaderClick(GridCellId cell, int order);
    // The two buttons of the mark column's cells; 1 when one was hit.
    virtual int OnHeaderButton(UINT flags, CPoint point);
    // The drag loop of a pressed header or row handle; 0 when nothing was
    // dragged.
    virtual int TrackDrag(UINT flags, CPoint point);
    // Whether the pressed row handle may move its row: a 名称 cell (or a
    // column without item) of the first page, an up-to-date sort and a
    // current stock.
    bool CanStartRowDrag();
    void StopDragScroll();
    // Moves a column before the column `to`; 0 for a move that changes
    // nothing.
    virtual int MoveColumn(int from, int to);
    // A copy of the source column at position (-1 appends); its index, or
    // -1.
    int InsertColumnCopy(int source, int position, BOOL updateScrollBars);
    // Selections of ranges (only with kMultiSelect).
    virtual void SelectFromCell(GridCellId cell);
    void OnSelecting(GridCellId cell);
    void SetSelectedRange(int minRow, int minColumn, int maxRow, int maxColumn, BOOL drawNow);
    virtual void SelectAllCells();
    void SelectColumns(int row, int column);
    void SelectRows(int row, int column);
    void SelectCells(int row, int column);
    // Both texts of the cell; with kRedrawNow it and its row's fixed cells
    // are redrawn.
    BOOL SetItemTextEx(int row, int column, LPCTSTR text, UINT flags);
    // A new cell (not placed) holding what the item's mask names.
    virtual GridCell* SetCellFromItem(int row, int column, const GridItem* item);
    BOOL SetCellFromItemAt(const GridItem& item);
    BOOL ReplaceCellFromItem(int row, int column, const GridItem* item);
    virtual CWnd* CreateInPlaceEdit(CWnd* parent, DWORD style, const RECT& rect, UINT id, int row, int column,
                                    const CString& text, UINT firstChar);
    // Hooks of the tables.
    virtual int CanDragHeader(int row, int column) {
        (void)row;
        (void)column;
        return 1;
    }
    // Whether Tab switches the column scheme.
    virtual int UsesSchemeTabs() { return 1; }
    virtual void OnColumnMoved() {}
    virtual int MoveRowStock(int from, int to) {
        (void)from;
        (void)to;
        return 0;
    }
    virtual BOOL IsInActivePage() { return FALSE; }
    virtual CString GetDefaultTabHeader() { return CString(); }
    virtual int SelectColumnScheme(const CString& name) {
        (void)name;
        return 0;
    }
    // After InsertColumnCopy: the table copies the source column's item to
    // the new column's position.
    virtual int CopyColumnAt(int position, int source) {
        (void)position;
        (void)source;
        return 0;
    }
    virtual void FillRowNumbers() {}
    // "报价表"; printing shows it with the tip text.
    CString GetTitle() const override;

    // While set, the object deletes itself once its window is destroyed.
    BOOL m_bAutoDelete = TRUE;

protected:
    void OnPaint();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL OnEraseBkgnd(CDC* pDC);
    UINT OnGetDlgCode();
    void OnTimer(UINT_PTR nIDEvent);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonUp(UINT nFlags, CPoint point);
    // A right release outside the context-help mode; the default handling
    // here.
    virtual void OnRightRelease(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnCaptureChanged(CWnd* pWnd);
    virtual void OnDestroy();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override;
    // Vertical bars that changed are drawn with the next paint rather than
    // at once: for lists whose range changes several times in a burst.
    void DrawVertBarsOnPaint() { m_vertBarsOnPaint = true; }

    DECLARE_MESSAGE_MAP()

private:
    class MeasureDC;
    struct DragState;
    struct KeyMove;

    // The height of "A" in the body font and the margin of a row of it.
    static constexpr int kFontRowMargin = 4;
    int BodyLineHeight(CDC& dc) const;

    // Holds the top-left cell while a change or a paint is drawn, in which
    // the scroll positions cannot move: every cell drawn would otherwise
    // read them again from the scroll bars.
    class TopLeftHold {
    public:
        explicit TopLeftHold(const CKxGridCtrl& grid) : grid_(grid), outer_(!grid.m_heldTopLeft) {
            if (outer_) grid_.m_heldTopLeft = grid_.GetTopLeftNonFixedCell();
        }
        ~TopLeftHold() {
            if (outer_) grid_.m_heldTopLeft.reset();
        }
        TopLeftHold(const TopLeftHold&) = delete;
        TopLeftHold& operator=(const TopLeftHold&) = delete;

    private:
        const CKxGridCtrl& grid_;
        const bool outer_;
    };

    // The vertical bar's range, page and position, and the container's.
    struct VertBarState {
        std::array<int, 4> own{};
        std::array<int, 4> container{};
        bool operator==(const VertBarState&) const = default;
    };
    VertBarState ReadVertBars() const;
    // While one lives, the vertical bars take new ranges and positions
    // without being drawn; at its end they are drawn once if they changed.
    class VertBarHold {
    public:
        explicit VertBarHold(CKxGridCtrl& grid) : grid_(grid), before_(grid.ReadVertBars()) { ++grid_.m_vertBarHolds; }
        ~VertBarHold() { grid_.ReleaseVertBarHold(before_); }
        VertBarHold(const VertBarHold&) = delete;
        VertBarHold& operator=(const VertBarHold&) = delete;

    private:
        CKxGridCtrl& grid_;
        const VertBarState before_;
    };
    void ReleaseVertBarHold(const VertBarState& before);

    // The mouse.
    bool IsOnColumnDivider(CPoint point) const;
    bool IsOnRowDivider(CPoint point) const;
    void HoverDividers(CPoint point);
    // The 2-pixel tracking line of a divider being dragged, inverted.
    void InvertTrackLine(BOOL vertical, int at);
    // Whether the cell lies inside the visible range, off its edges.
    bool IsStrictlyVisible(GridCellId cell) const;
    // Unselects every selected cell; the focus stays.
    void ClearSelectionState();
    bool StartColumnSizing(CPoint point);
    bool StartRowSizing(CPoint point);
    // A press that selects; false when the press ends there.
    bool StartSelecting(UINT nFlags, CPoint point);
    void EndColumnSizing(CPoint point);
    void EndRowSizing(CPoint point);
    void ShowHelpTip(CPoint point);
    void OnDragScrollTimer();
    void RunDragLoop(CWnd& window, DragState& drag);
    void FollowDrag(CWnd& window, DragState& drag, CPoint point);
    void MarkDropColumn(DragState& drag, int left, int right);
    void MarkDropRow(DragState& drag, CPoint point);
    void EraseDragMarker(DragState& drag);
    int FinishDrag(const DragState& drag);
    static void CopyItemToCell(const GridItem& item, GridCell& cell);
    // The keyboard.
    void RunEditShortcut(UINT key);
    bool HandleNavigationKey(UINT key, KeyMove& move);
    void SwitchSchemeByTab();
    void SendFrameCommand(UINT id);
    bool PageByKey(UINT key, KeyMove& move);
    void MoveLeft(KeyMove& move);
    void MoveRight(KeyMove& move);
    void FinishKeyMove(UINT key, const KeyMove& move);
    void RunFunctionKey(UINT key);
    // Down below a full page or Up above it in the paged layout: the pages
    // shift by one row.
    bool CanPageAcrossBorder() const;
    void PageAcrossBorder(bool down);
    void ShiftPagesDown(int total);
    void ShiftPagesUp(int total);

    // Draws the row's written cells and then its fixed cells.
    void CellsChanged(int row, std::span<const int> columns) override;

    // The width of "0" in the font.
    static int AverageCharWidth(CDC& dc, CFont* font);
    std::unique_ptr<GridRow> MakeRow(int row);
    // A new column of cells at position (-1 appends), copies of the source
    // column's when it is one; its index.
    int InsertColumnCells(int position, int width, int source);
    void InvalidateIfDrawing();
    // The height of the fixed rows, or of a header row when they have none.
    int GetHeaderRowsHeight() const;
    int SumRowHeights(int first, int end) const;
    int SumColumnWidths(int first, int end) const;
    // The bar of a report container that stands in for the grid's own bar
    // of that direction; none outside a container.
    CScrollBar* ContainerScrollBar(int bar) const;
    // The position (or track position) of the container's bar, else of
    // the own bar.
    int ReadBarPos(int bar, BOOL track) const;
    // Writes a range to the container's bar, else to the own bar; true when
    // the container's bar had another range or page.
    bool WriteScrollRange(int bar, int maximum, int page, BOOL redraw);
    bool CanUpdateScrollBars();
    void ScrollVertically(UINT code, int top);
    void ReleaseCellPaintHold();
    // The body moved by the pixels its batched line steps added up (down
    // when positive).
    void MoveBodyAfterLineSteps(int dy);
    // Moves the focus row with the rows scrolled by the keyboard's scroll.
    void FollowFocus(UINT code, bool moved, int rowsMoved);
    void ScrollPagedLayout(UINT code);
    int CountRowBlocks(int total);
    void PlaceFocusOnPage(int row, const PageEntry& page);
    // The vertical position of the current page: the page count on the last.
    int PageScrollPos() const;
    UINT_PTR PageKeyTimer() const;
    bool IsInActiveFrame() const;
    bool KeepsNoPages() const;
    bool IsFixedCell(int row, int column) const;
    // A cell's text, or the column item's title in a header row.
    CString CellText(int row, int column, CString GridCell::*text) const;
    // The word that holds the cell's format: the header or body format of
    // its column item; null for the default.
    int* CellFormatRef(int row, int column) const;
    void FillItemColors(GridItem& item, const GridItem* columnItem) const;
    void EndInPlaceEdit(int row, int column, const CString& text, UINT key);
    // The rectangle and kind a cell is redrawn with, its block's cut
    // applied; false when it is not shown.
    bool GetPaintRect(int row, int column, CRect& rect, int& kind) const;
    // Draws a shown cell through the dc with its lines.
    bool PaintCellNow(CDC* dc, int row, int column, const GridFlash* flash);
    void DrawHeaderRows(CDC* dc, int xOffset, int block, const GridCellRange& visible);
    void DrawBodyRows(CDC* dc, int xOffset, int block, const GridCellRange& visible);
    void DrawBlockFrame(CDC* dc, int xOffset, int block, const GridCellRange& visible);
    // The right end of the visible columns in a block.
    int VisibleColumnsRight(int xOffset, const GridCellRange& visible) const;
    void DrawCellLines(CDC* dc, const CRect& rect) const;
    bool IsSortHeader(int row, int column) const;
    // The item a cell is drawn from; the column item defaults to the
    // column's header item.
    bool FetchPaintItem(GridItem& item, int* mask, int row, int column, GridItem*& columnItem, int* format) const;
    // The width of the column by its definition and font.
    int DefinedColumnWidth(int column, GridItem* item);

    int m_rowCount = 0;
    int m_columnCount = 0;
    int m_fixedRowCount = 0;
    int m_fixedColumnCount = 0;
    GridSizes m_rowHeights;
    GridSizes m_columnWidths;
    GridRows m_rows;
    int m_defaultRowHeight = 0;
    int m_defaultColumnWidth = 0;
    int m_headerRowHeight = 0;
    int m_bodyFontItem = kBodyFontItem;

    GridCellId m_focusCell;
    GridSelection m_selection;
    int m_mouseMode = kMouseIdle;
    CPoint m_clickPoint;
    CPoint m_lastPoint;
    GridCellId m_clickCell;
    GridCellId m_anchorCell;
    UINT_PTR m_dragScrollTimer = 0;
    CWnd* m_dropTarget = nullptr;

    short m_sortColumn = -1;
    BYTE m_sortOrder = 1;
    int m_sortFlags = 0;
    LocalSortCache m_localSort;
    short m_rowBlocks = 1;
    mutable std::optional<GridCellId> m_heldTopLeft;
    int m_vertMax = 0;
    int m_horzMax = 0;
    // Lines per wheel notch; -1 a page.
    int m_wheelStep = 1;

    BOOL m_paged = FALSE;
    std::vector<PageEntry> m_pages;
    int m_rowsPerBlock = 0;
    int m_pageCount = 0;
    int m_currentPage = 0;
    int m_pendingRow = -1;
    int m_pagedTotal = 0;
    CRect m_cellArea;

    unsigned m_flags = kDefaultFlags;
    int m_cellPaintHolds = 0;
    // The buffer DrawCell reads cell texts into.
    CString m_paintText;
    bool m_scrollBarsDue = false;
    int m_vertBarHolds = 0;
    bool m_vertBarsOnPaint = false;
    // While ScrollToCell steps, the line steps add up their pixels here
    // instead of moving the body and drawing the bar one step at a time.
    struct LineStepBatch {
        bool active = false;
        int dy = 0;
    } m_lineSteps;
    std::unordered_map<WORD, CString> m_headerTexts;
    // Friends: they read and change the cells above.
    friend class GridEditCommands;
    friend class GridFileExport;
    friend class GridPrinter;
    GridEditCommands m_editCommands{*this};
    GridFileExport m_fileExport{*this};
    GridPrinter m_printer{*this};
};
