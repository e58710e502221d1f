#pragma once
// The report grid table: a grid whose every column shows one quote or
// finance field and whose every data row shows one stock. The base of the
// quote report grid and of the other report and detail grids, which build
// their columns in OnColumnsChanged and override the hooks below.
//
// Order of use: create the window; give the report record, the report key
// and the saved scheme; build the columns (SelectColumnScheme, or a
// subclass's OnColumnsChanged); load the row stocks; SetupGrid with
// GridSetup::kRows; then SendRequests. Answers ("ZEL Comm Data") fill the
// visible rows.


#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/PageInfo.h"
#include "comm/StockCode.h"
#include "foundation/ColorItem.h"
#include "frame/CodeListRequestApi.h"
#include "grid/CGridIndicatorHelper.h"
#include "grid/CKxGridCtrl.h"
#include "grid/ColumnFieldIndex.h"
#include "grid/GridSetup.h"
#include "grid/ReportRowStocks.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CArchive;
class CMenu;
class CStockInfo;
class ColorItem;
class FontItem;
class PacketReader;
class PageFrame;
struct CommEvent;
struct RequestList;

// How a written value stands out: the colour and font of a pushed change.
struct GridCellStyle {
    const ColorItem* color = nullptr;
    const FontItem* font = nullptr;
};

// A stock and a price under a point of the table.
struct GridPriceRecord {
    std::int32_t zero = 0;
    StockCode code;
    char name[16] = {};
    char initials[16] = {};
    std::int32_t referencePrice = 0;
    std::int32_t extraValue = 0;
    float price = 0;
};

class CKxGridTable : public CKxGridCtrl, public CGridIndicatorHelper {
    DECLARE_DYNCREATE(CKxGridTable)

public:
    using RowStockList = ReportRowStocks::List;
    using ColumnItems = std::vector<std::unique_ptr<GridItem>>;

    // Report kinds: bits 0x0F00 of the report record's flags word.
    static constexpr DWORD kReportKindMask = 0x0F00;
    static constexpr DWORD kMarketReport = 0x100;
    static constexpr DWORD kBlockReport = 0x200;
    static constexpr DWORD kListReport = 0x300;
    static constexpr DWORD kMarketReportAlt = 0x400;
    // The second step of a large row fill.
    static constexpr UINT_PTR kFillTimer = 4096;
    static constexpr UINT kFillDelay = 1000;
    static constexpr UINT_PTR kPageTurnTimer = 30030;
    // Rows shown at once before the fill timer adds the rest.
    static constexpr int kFirstFillRows = 30;
    // Rows 1 to kLastFlashRow flash after a push, each on a timer of its
    // row number.
    static constexpr int kLastFlashRow = 99;
    static constexpr UINT kFlashDelay = 500;
    // Cell state of the focus row's cells: focused and selected.
    static constexpr int kFocusRowState = 34;

    // Cell writer flags: the column argument is a field id (kByField) or
    // an index (kByIndex, which wins); kFitWidth passes the text length to
    // EnsureColumnWidth.
    static constexpr UINT kByField = 0x1;
    static constexpr UINT kByIndex = 0x8;
    static constexpr UINT kFitWidth = 0x10;
    // A pushed value that changed: the quote report paints it at once.
    static constexpr UINT kChangedValue = 0x40;
    // Update flags of quote answers, pushes and 0x0509 records.
    static constexpr UINT kAnswerUpdate = 24;
    static constexpr UINT kPushUpdate = 60;
    static constexpr UINT kRecordUpdate = 8;

    CKxGridTable();
    ~CKxGridTable() override;

    // The header item of a new column of the field: mask, format, title
    // and colours from its definition, its own words without one.
    static std::unique_ptr<GridItem> MakeColumnItem(WORD fieldId);
    // The header text colour of a field's columns: its definition's colour
    // item, else the header default.
    static const COLORREF* ColumnTextColor(const ColumnDef* def);
    // The alignment bits of a field's header style word.
    static int GetFieldAlignment(WORD fieldId);

    // --- Column items and the field-id index.
    GridItem* FindColumnItem(WORD fieldId, int& index) const override;
    GridItem* GetColumnItemByField(WORD fieldId) const override;
    int GetColumnIndexByField(WORD fieldId) const override;
    // Header rows: the column item; other rows: the cell's object.
    LPARAM GetCellObject(int row, int column) const override;
    // A new item for the field at the index (negative: nothing).
    void InsertFieldColumn(WORD fieldId, int position) override;
    // A new item for the field of column's item, taking its row number, at
    // the index; 1 without change for an index or column outside.
    virtual int CopyColumnAt(int position, int column);
    GridItem* GetColumnItem(int column) const override;
    // Removes and deletes the item; FALSE for an index outside the items.
    BOOL RemoveColumn(int column) override;
    // The column through the index, -1 when the field is not shown.
    virtual int FindColumnByField(WORD fieldId) const;
    // Every column of the field: the indexed one when the index holds the
    // field, else every column whose header object carries it.
    std::vector<int> FindColumnsOfField(WORD fieldId) const;
    // The column whose header object is the pointer, -1 when none.
    virtual int FindColumnByItemData(const void* object) const;
    // Deletes items first to last (-1: 0 and the item count) and drops the
    // list from first on; no fixed columns are left.
    virtual void DeleteColumnItems(int first, int last);
    // Adds the field's column by the placement rules; leaves the index
    // rebuild to the caller.
    virtual void AddFieldColumn(WORD fieldId);
    // Moves or creates the field's column at the index.
    virtual void ReplaceFieldColumn(int position, WORD fieldId);
    void RebuildColumnIndex() { m_fieldIndex.Rebuild(m_columnItems); }
    const ColumnFieldIndex& GetFieldIndex() const { return m_fieldIndex; }
    ColumnItems& GetColumnItems() { return m_columnItems; }

    // --- Set-up.
    // Base: rebuilds the field-id index; every subclass builds its columns.
    virtual void OnColumnsChanged(const CString& scheme);
    virtual void SetupGrid(const GridSetup& setup);
    // Switches the column scheme ("缺省" or a section of
    // "TableColGroup.cfg"; empty: the tab header's). 0 for a scheme without
    // entries, changing nothing; else 1.
    virtual int SelectColumnScheme(const CString& name);
    // The field ids of the column layout saved under the scheme's name in
    // "TableColGroup.cfg" (each entry's first text); none for "缺省".
    static std::vector<WORD> SavedSchemeFields(const CString& scheme);
    // The scheme's section of "TableColGroup.cfg" replaced by the fields,
    // one per column index.
    static void SaveSchemeFields(const CString& scheme, const std::vector<WORD>& fields);
    // Whether a paged table counts its pages back from its last row and
    // shows that row when its rows are filled.
    virtual BOOL AnchorsLastRow() { return FALSE; }
    // Grid option change; option 1 also lays the grid out again.
    virtual void SetOptions(int option, int value);
    // Base: refreshes the grid options; 1.
    virtual int ApplyPageInfo(const PageInfo& record, int extra);

    // --- Column widths in characters.
    // Raises the column's width request to hold the length and its title.
    void EnsureColumnWidth(int column, int length);
    // Shares the spare width among the requesting columns and writes their
    // widths into their definitions.
    void ApplyColumnWidths();
    // The field's columns (or, with single, the column) get the width of
    // that many characters plus extra pixels. 0 without rows, -2 when the
    // field has no column, else 1.
    int SetColumnCharWidth(int fieldOrColumn, int characters, int extra, BOOL single);

    // --- The report.
    BOOL IsMarket(WORD marketType) const { return m_marketFilter == static_cast<short>(marketType); }
    void SetMarketFilter(WORD marketType) { m_marketFilter = static_cast<short>(marketType); }
    virtual BOOL IsSameReport(const PageInfo& record) const;
    virtual void SetStockRecord(const PageInfo& record) { m_report = record; }
    // A value the page frame's main link hands the report: kept (no report
    // reads it), the title applied again and the rows asked for anew.
    virtual void SetReportParam(LPARAM value);
    LPARAM GetReportParam() const { return m_reportParam; }
    const PageInfo& GetStockRecord() const { return m_report; }
    DWORD GetReportKind() const { return m_report.secondWord & kReportKindMask; }
    // The page view the table lives in: the parent one, else the first
    // active page view among the parents.
    virtual CViewCutPage* GetActivePageView();
    virtual BOOL IsInActivePage();
    // Moves the window into the parent's client area, shrunk by left+1 and
    // top+1 at the top-left corner and by right and bottom at the other.
    virtual void PlaceInParent(CWnd* parent, int left, int top, int right, int bottom);
    // The field's column (-1 when not shown) and, when shown, the fixed
    // text the market's cell-text settings give for the code.
    virtual int GetFieldMarketText(WORD fieldId, const CString& codeText, WORD marketType, CString& text);

    // --- Scheme and tab header texts.
    virtual void SetSavedScheme(const CString& scheme) { m_savedScheme = scheme; }
    const CString& GetSavedScheme() const { return m_savedScheme; }
    virtual void SetReportKey(const CString& key) { m_reportKey = key; }
    virtual CString GetReportKey() const { return m_reportKey; }
    void SetColumnText(const CString& text) { m_columnText = text; }
    const CString& GetColumnText() const { return m_columnText; }
    // "%s-报表标签设置" of the report's caption.
    virtual CString GetSettingsSection() const;
    virtual void SaveTabHeader(const CString& scheme);
    // The tab header: the saved scheme, else the profile's, else a caption
    // of the report's kind or market. Nothing without a report key.
    virtual void GetReportTabTitles(CString& title, const CString& unused);
    virtual CString GetDefaultTabHeader();
    // The saved scheme and the report key; loading selects the scheme.
    virtual void SerializeScheme(CArchive& ar);
    // Loading's first step: the two texts, applying nothing.
    void ReadSchemeTexts(CArchive& ar);

    // --- Row stocks (entry k belongs to row k; header rows hold none).
    const RowStockList& GetRowStocks() const { return m_rowStocks.Stocks(); }
    virtual CStockInfo* GetRowStockAt(int index) const;
    // The stock attached to the row's 名称 cell, else its 代码 cell.
    virtual CStockInfo* GetRowStock(int row) const;
    CStockInfo* GetCurrentStock() const override;
    virtual void LoadRowStockArray(CStockInfo* records, int count);
    virtual void LoadRowStocks(const RowStockList& stocks);
    virtual void AppendRowStock(CStockInfo* stock);
    virtual void ClearRowStocks();
    // Cleared and sized to the fixed rows, no row pending.
    void ResetRowStocks();
    // The whole list when unsorted or sorted locally, else (sorted by the
    // server) the stocks the rows show.
    virtual int CollectRowStocks(StockRecordList& stocks) const;
    // The first visible row showing the code, or none.
    virtual CStockInfo* FindRowOfCode(const StockCode& code, int& row) const;
    // Hooks for subclasses.
    virtual void ReloadRows() {}
    virtual void CopyRowStocks(CKxGridTable* other) { (void)other; }
    // The page view the current stock goes on to (the home page's lower
    // table); none by default.
    void SetLinkedWindow(CWnd* window) { m_linkedWindow = window; }
    // The linked page view shows the blocks of the current stock (page 272
    // with flags 0x200, the stock's name as text) and asks for their data;
    // with check set nothing happens while it shows that name. 1 when it
    // took the stock.
    int LinkToTarget(BOOL check);
    // The double click (code: mouse flags, 13 from Enter and F5): the
    // row's stock opens on its intraday page (or the linked window, the
    // technical page, the quote page takes it, as the options say).
    virtual void OpenRowStock(UINT code, int x, int y);
    // A press on a row handle: the grid's row drag where it may start,
    // else TrackColumnDrag.
    int TrackDrag(UINT flags, CPoint point) override;
    // Drags the current stock out of a fixed data cell (pressed inside its
    // 2-pixel margin): when the mouse moved sideways the table's page view
    // gets message 0x465 with {1, the table, the stock}, and the page view
    // under the drop point shows it. 0 when nothing was dragged; Esc ends
    // the drag handing nothing over.
    virtual int TrackColumnDrag(int x, int y);
    // Shows the stock on the page that serves it; the frame the caller
    // hands the stock to, or none when it was shown here.
    static PageFrame* OpenStockInPage(CStockInfo* stock, CKxGridTable* table, CViewCutPage* view);
    // -1 off; else the scroll code given on every tick (0 one row up, 1
    // one row down, 2 one page up, 3 one page down).
    virtual void AutoPageTurn(int mode);
    int GetAutoPageMode() const { return m_autoPageMode; }

    // --- Rows.
    virtual void ResizeRows(int count, BOOL keep);
    virtual void RefreshRow(int row, CStockInfo* stock, UINT flags);
    virtual void RefreshVisibleRows();
    void RedrawPage(const PageEntry* page) override;
    // The 雷 column of the page's rows filled again.
    void RefreshMineColumn(const PageEntry* page);
    virtual void FillRowNumbers();
    virtual int MoveRowStock(int from, int to);
    // Takes the stock (none: the current one) out of the list and, with
    // save, out of the report's block; 0 without a stock, -1 for a report
    // without a block name.
    int RemoveRowStock(BOOL save, CStockInfo* stock);
    // Deletes the selected rows and writes the stocks left into the block.
    virtual void RemoveSelectedStocks(const CString& block);
    // The stock and the price under the point: the cell's price, else the
    // row's 现价. 0 when there is none.
    virtual int GetPriceAtPoint(int x, int y, GridPriceRecord* record);

    // --- Cell writers: -1 without columns, 0 for a column outside.
    virtual int SetCellNumber(int row, int column, int value, int reference, int divisor, int decimals, UINT flags,
                              const GridCellStyle* style);
    virtual int SetCellValue(int row, int column, double value, int reference, int divisor, int decimals, UINT flags,
                             const GridCellStyle* style);
    // The row, or -1.
    virtual int SetCellText(int row, int column, const CString& text, UINT flags, const GridCellStyle* style);
    // The paint of a changed value before its cell takes it (the writers'
    // flag kChangedValue with a style): nothing here. 1.
    virtual int DrawChangedValue(int row, int column, const CString& text, const GridCellStyle& style);

    // --- Cell values by field.
    // One cell outside the quote: name, code, serial number, markers and
    // the finance columns.
    virtual void FillCell(int row, int column, GridCell* cell, CStockInfo* stock, int listIndex, BOOL redraw, CDC* dc);
    // One quote into one row, by the stock's market class.
    virtual void UpdateStockRow(int row, CStockInfo* stock, int priceUnit, int priceDecimals, int referencePrice,
                        const BYTE* quote, const BYTE* extra, const GridCellStyle* style, UINT flags);
    virtual void UpdateIndexRow(int row, CStockInfo* stock, int priceUnit, int priceDecimals, int referencePrice,
                        const BYTE* quote, const BYTE* extra, const GridCellStyle* style, UINT flags);
    virtual void UpdateFuturesRow(int row, CStockInfo* stock, int priceUnit, int priceDecimals, int referencePrice,
                          const BYTE* quote, const BYTE* extra, const GridCellStyle* style, UINT flags);
    virtual void UpdateForexRow(int row, CStockInfo* stock, int priceUnit, int priceDecimals, int referencePrice,
                        const BYTE* quote, const BYTE* extra, const GridCellStyle* style, UINT flags);
    virtual void UpdateHKRow(int row, CStockInfo* stock, int priceUnit, int priceDecimals, int referencePrice,
                     const BYTE* quote, const BYTE* extra, const GridCellStyle* style, UINT flags);
    // One record of a 0x0509 answer.
    virtual void UpdateRowFromRecord(int row, CStockInfo* stock, int priceUnit, int priceDecimals, int referencePrice,
                             const BYTE* answer, const BYTE* record, const GridCellStyle* style, UINT flags);

    // --- The indicator interface's table operations.
    // The indicator's output lines become columns after the fixed ones,
    // their fields counted from 11324.
    void SetIndicatorColumns(const std::vector<std::unique_ptr<FormulaLineResult>>& lines) override;
    void ShowResults(int row, const FormulaLineResult* line, int index, int counter, int flags) override;
    // One row per value of the line, the value in the line's column; with
    // kRunItem the row also shows and keeps the data source's stock.
    virtual void AppendLineRows(const FormulaLineResult& line, int flags);

    // --- Request cycle.
    // Stamps a new request index and sends the visible page's requests
    // with the stocks to push.
    virtual void SendRequests(int first, int last, int flag, int extra);
    // A command of the page the table window passes on (a ranking label,
    // a day of a one-day list); nothing here.
    virtual void OnRankingCommand(int command) { (void)command; }
    // The same without the information request; with fallback, the full
    // cycle when nothing could be built.
    virtual void RequestNow(int column, int unused, BOOL fallback);
    // One packet (empty: none); further packets are appended to packets,
    // the requested stocks to rowStocks. info other than -1 adds the
    // information request.
    virtual std::string BuildRequests(int requestIndex, int info, StockRecordList* rowStocks,
                                      std::vector<std::string>* packets);
    // A 0x0201 request for the stocks in array order (empty: none).
    static std::string BuildQuoteRequest(const StockRecordList& stocks, int requestIndex, DWORD key,
                                         StockRecordList* requested);
    // Mode 1 every row's stock, 2 the visible page, other modes the
    // selected rows (mode 5 keeps the selection). The count.
    virtual int CollectStocks(StockRecordList& stocks, int mode);
    // The server sort's stock count and scope for the field; FALSE when
    // the report has no scope.
    virtual BOOL GetSortRequestScope(PageInfo& record, WORD fieldId, int& count, WORD& scope);
    BOOL CanSortColumn(int row, int column) override;
    virtual void ResetSortState();
    virtual void SetSortState(int fieldId, int order);
    virtual void SortByServerField(int fieldId);
    virtual int GetServerSortField() const { return m_serverSortField; }
    // Leaves a sorted view. Without a sort: whether the active frame shows
    // the quote report page.
    virtual BOOL CancelSort();
    // The key the table's requests carry and its answers name.
    DWORD GetRequestKey() const { return m_requestKey; }
    // The list entry a row shows: on a page, counted from the page's first.
    CStockInfo* GetListStockOfRow(int row) const;
    // The first and last list index of the page last collected.
    int GetPageFirst() const { return m_pageFirst; }
    int GetPageLast() const { return m_pageLast; }

    // --- Answers, received one way: the message hands the report to
    // ReceiveAnswer, which passes a complete answer with its whole header
    // that belongs to the latest request (TakesEveryRequestIndex: to any;
    // the sorted page the table asked for itself: to its own request)
    // to OnAnswer, and the part of an answer still arriving to
    // OnAnswerArriving. A table overrides only those.
    LRESULT OnCommDataMsg(WPARAM wParam, LPARAM lParam);
    void ReceiveAnswer(const CommEvent* report);
    virtual void OnAnswer(const PacketReader& answer);
    // The count quote records from recordsAt; the answer alone (count 0)
    // for answers of one record.
    virtual void OnQuoteData(const PacketReader& answer, std::size_t recordsAt, int count);
    // The rows of the sorted page in answer order; with the sort not the
    // local list's, the frame's push stocks are sent again so that the
    // pushes follow the rows now shown.
    virtual void OnSortedData(const PacketReader& answer);
    void ResendPushStocks();
    // The count pushed records from recordsAt; count 0 for a subclass push.
    virtual void OnPushData(const PacketReader& answer, std::size_t recordsAt, int count);
    virtual void OnRecordData(const PacketReader& answer);
    virtual BOOL IsMyAnswer(const PacketReader& answer) const;
    virtual BOOL IsCurrentPush(int requestIndex, WORD type) const;
    virtual BOOL IsAnswerForCode(const PacketReader& answer, CStockInfo* stock);
    // The offset (from byte 20) of the stock's entry in a list of code,
    // count and 24-byte items; -1 when none.
    virtual int FindItemListEntry(const PacketReader& answer, CStockInfo* stock);
    // Without records: the index of the stock's first quote record and
    // its address (-1 when none); with records: every record of it
    // appended, the array's count.
    virtual int FindCodeInAnswer(const BYTE* answer, int length, CStockInfo* stock, const BYTE*& record,
                                 std::vector<const BYTE*>* records);
    // The correlation values of the body into the rows of their stocks.
    void FillCorrelationCells(const PacketReader& body, const GridCellStyle* style);
    virtual void UpdateRowFromQuote(int row, CStockInfo* stock, int priceUnit, int priceDecimals, int referencePrice,
                                    const BYTE* quote, const BYTE* extra, const GridCellStyle* style, UINT flags);


protected:
    // True for a table that matches answers to its own request, so that
    // answers of earlier request indexes reach it too.
    virtual bool TakesEveryRequestIndex() const { return false; }
    // The bytes of an answer received so far and the whole answer's length;
    // nothing here.
    virtual void OnAnswerArriving(const PacketReader& part, LONG total) { (void)part, (void)total; }
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Typed characters go to the active child frame (its code search).
    virtual void ForwardChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    // Over the 相关系数 header cell: the hand cursor and the field's tip.
    void OnMouseMove(UINT nFlags, CPoint point) override;
    // A right release: the column scheme menu on a header cell, else the
    // page view's table menu, else the page menu of a right-hand panel.
    void OnRightRelease(UINT nFlags, CPoint point) override;
    // The menu key: a right release at the cursor.
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void ShowContextMenu(int x, int y, GridCellId cell);
    // Menu 26016 of the quote report, with the schemes, at the point.
    virtual void ShowSchemeMenu(int x, int y, const CString& headerText);
    // The first 20 schemes of "TableColGroup.cfg" as "name:titles", the
    // one the tab header names checked.
    void FillSchemeMenu(CMenu* menu);
    // The titles of the scheme's first three defined fields, "..." after
    // them when it holds more than three.
    CString SummariseFieldList(const CString& scheme);
    // The header menu's commands 27432-27474 for the column last right
    // clicked: sort, grid lines, alignment, printing, schemes.
    void OnColumnSetupCommand(UINT id);
    // "显示字段" over the table; after OK the table's field group is
    // shown again, as edited.
    void ChooseFields();
    // "设置列格式" for the column's field among the table's columns; after
    // OK the columns take their definitions' titles, widths and colours.
    void FormatColumns(int column);
    // The grid lines and their style kept in the grid's style option.
    void ChangeGridLines(unsigned lines, const char* styleText);
    // The alignment bits of the column's first data cell.
    void AlignColumn(int column, int alignment);

public:
    // The text of the grid into "SaveGridInfo\" under the table's title
    // (made a file name), asking before an existing file is replaced.
    virtual int ExportText();
    // The grid-state folder.
    virtual CString GetExportFolder();
    // The stocks of the rows as lines "market code name" into a text file
    // the user chooses; their number, -1 when cancelled or not written.
    virtual int ExportBlock();

protected:

    DECLARE_MESSAGE_MAP()

    short m_marketFilter = -1;
    ReportRowStocks m_rowStocks;
    int m_pageFirst = 0;
    int m_pageLast = 0;
    ColumnItems m_columnItems;
    ColumnFieldIndex m_fieldIndex;
    // Fixed columns counted by AddFieldColumn for the next set-up.
    int m_fixedItemCount = 0;
    UINT_PTR m_fillTimer = 0;
    int m_pendingFillRows = 0;
    PageInfo m_report{};
    int m_autoPageMode = -1;
    int m_pageTurnTicks = 0;
    CString m_reportKey;
    CString m_columnText;
    CString m_savedScheme;
    int m_serverSortField = -1;
    LPARAM m_reportParam = 0;
    CWnd* m_linkedWindow = nullptr;
    // The column of the last right click on a header cell.
    int m_clickedColumn = -1;
    // The indicator lines' fields, -1 for lines without a column, and the
    // widths the row appending remembers per column.
    std::vector<int> m_lineFields;
    std::map<int, int> m_lineWidths;

private:
    // The table's own requests under the index: a sorted page it asks for
    // is awaited, whatever other windows ask for meanwhile.
    void SendTableRequests(RequestList& list);
    bool IsAwaitedSortedPage(const PacketReader& answer) const;
    // The request index of the sorted page the table asked for and awaits,
    // -1 for none. The request index is the program's: another window's
    // request would otherwise drop the one answer that sorts the rows.
    int m_sortedPageIndex = -1;
    // Fills the columns [first, end) of the page's rows, the grid given
    // as many rows; false without a page or rows.
    bool FillPage(const PageEntry* page, int firstColumn, int endColumn);
    // The column index of a cell writer's column argument, -1 outside.
    int WriterColumn(int column, UINT flags) const;
    // Writes the text into the rows unless the cell shows it, which tells
    // the grid (a row's values, written under one update of the rows, are
    // drawn together): 1, or -1 when refused. A text longer than its
    // column's width asks for room at the next width pass, so a number is
    // never cut.
    int WriteCellText(int row, int column, const CString& text, UINT flags, const GridCellStyle* style);
    // The 0x0201 request of the visible rows (a report of several markets:
    // one per server kind, all but the last appended to packets).
    std::string BuildPageQuoteRequest(int requestIndex, StockRecordList* rowStocks,
                                      std::vector<std::string>* packets);
    std::string BuildListQuoteRequests(const StockRecordList& entries, int requestIndex, StockRecordList* rowStocks,
                                       std::vector<std::string>* packets);
    // The 0x0203 request of the current page sorted by the field.
    std::string BuildSortRequest(int requestIndex, int field, WORD scope, int count, bool withFloats) const;
    // The stocks the visible data rows show (a sorted page's rows are not
    // the list's stocks at their places).
    void AppendVisibleRowStocks(StockRecordList& stocks) const;
    // A 0x0203 answer: the paging follows its total, then its rows.
    void TakeSortedAnswer(const PacketReader& answer);
    // One quote record into the row of its stock.
    void UpdateQuoteRecord(const BYTE* record, const GridCellStyle* style, UINT flags, int row, CStockInfo* stock);
    // The non-fixed cells of the row lose their state and texts.
    void ClearRowCells(int row);
    // The block stock file of the name gets the stocks in list order.
    static void RewriteBlock(const CString& name, const RowStockList& stocks);
    // Where a fixed field's column goes.
    int FixedFieldPosition(WORD fieldId) const;
    void StartRowFill(int count);
    void WriteFixedCells(int oldRowCount);
    void WritePlaceholderRows(const GridSetup& setup);
    // One tick of the automatic page turn; the pages wrap at both ends.
    void TurnPage();
    HWND m_pageViewHandle = nullptr;
    // The colour and font of the push being written; the colour is the
    // flash of the row's price move.
    GridCellStyle m_pushStyle;
    ColorItem m_flashColor;
    DWORD m_requestKey = 0;
};
