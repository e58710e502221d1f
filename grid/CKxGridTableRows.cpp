/*
 * Keeps the table's stocks in m_rowStocks and turns them into rows of cells. LoadRowStocks fills
 * the list, FillPage, ResizeRows and RefreshRow pass its stocks to FillCell, and edits rewrite the
 * saved block from it. A row's stock can be read in two ways, from the drawn cells with
 * GetRowStock or from the list with GetRowStockAt, and the two may differ. The SetCell writers
 * resolve a column, format the text and meet in WriteCellText.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "comm/BlockEdits.h"
#include "comm/CStockInfo.h"
#include "comm/StockCode.h"
#include "foundation/ValueText.h"
#include "grid/CKxGridTable.h"
#include "grid/GridPaintApi.h"
#include "grid/ReportFieldIds.h"
#include "platform/base/CPoint.h"

// The row stocks, the rows and the cell writers.

namespace {

constexpr WORD kRowNameField = 10047;
constexpr WORD kRowCodeField = 10058;
constexpr WORD kRowSerialField = 10073;
// RefreshRow: refill also a row that shows its stock already.
constexpr UINT kRefillAlways = 0x1;
// Visible rows assumed while the grid reports none.
constexpr int kAssumedLastVisibleRow = 25;

constexpr WORD kRowPriceField = 10049;

// Columns whose cells hold a price.
bool IsPriceField(WORD field) {
    if (field == 10048 || field == 10049 || (field >= 10053 && field <= 10056)) return true;
    if (field == 10059 || field == 10061 || field == 10063 || field == 10069) return true;
    return field >= 10102 && field <= 10120 && field % 2 == 0;
}

}  // namespace

CStockInfo* CKxGridTable::GetRowStockAt(int index) const { return m_rowStocks.At(index); }

// Reads the cell object of the name column, or of the code column when the first gives none. The
// answer is thus what is drawn, and null for row 0 or when the table shows neither column.
CStockInfo* CKxGridTable::GetRowStock(int row) const {
    if (row <= 0) return nullptr;
    for (WORD field : {kRowNameField, kRowCodeField}) {
        const int column = FindColumnByField(field);
        if (column < 0) continue;
        if (auto* stock = reinterpret_cast<CStockInfo*>(GetCellObject(row, column))) return stock;
    }
    return nullptr;
}

// A valid focus cell settles the answer: if its row holds no stock the result is null, and the
// selection is not tried.
CStockInfo* CKxGridTable::GetCurrentStock() const {
    const GridCellId focus = GetFocusCell();
    if (IsValidCell(focus.row, focus.column)) return GetRowStock(focus.row);
    const GridCellRange selected = GetSelectedCellRange();
    if (IsValidCell(selected.minRow, selected.minColumn)) return GetRowStock(selected.minRow);
    return nullptr;
}

void CKxGridTable::ResetRowStocks() {
    ClearRowStocks();
    m_rowStocks.Reset(GetFixedRowCount());
    SetPendingRow(-1);
}

// An empty argument leaves the old rows in place. Otherwise the first stock matching the report's
// own code becomes the pending row: the third stock, k = 2, gives row 3, and a later duplicate
// does not move it. The argument must not be the grid's own list, which is reset before the loop
// reads it.
void CKxGridTable::LoadRowStocks(const RowStockList& stocks) {
    if (stocks.empty()) return;
    ResetRowStocks();
    bool pendingSet = false;
    for (std::size_t k = 0; k < stocks.size(); ++k) {
        CStockInfo* stock = stocks[k];
        if (!pendingSet && stock != nullptr && stock->code == m_report.stockCode) {
            SetPendingRow(static_cast<int>(k) + 1);
            pendingSet = true;
        }
        m_rowStocks.Append(stock);
    }
}

void CKxGridTable::LoadRowStockArray(CStockInfo* records, int count) {
    if (records == nullptr || count <= 0) return;
    RowStockList stocks;
    // The list keeps pointers into the caller's array, so the records must stay in place as long
    // as the rows use them.
    for (int k = 0; k < count; ++k) stocks.push_back(&records[k]);
    LoadRowStocks(stocks);
}

void CKxGridTable::AppendRowStock(CStockInfo* stock) { m_rowStocks.Append(stock); }

void CKxGridTable::ClearRowStocks() { m_rowStocks.Clear(); }

int CKxGridTable::CollectRowStocks(StockRecordList& stocks) const {
    // A sort the list itself holds (none, or a local one) keeps the list
    // in the rows' order, past the page shown.
    if (!CKxGridCtrl::IsSortStale()) {
        for (CStockInfo* stock : m_rowStocks.Stocks()) {
            if (stock != nullptr) stocks.push_back(stock);
        }
    } else {
        for (int row = GetFixedRowCount(); row < GetRowCount(); ++row) {
            if (CStockInfo* stock = GetRowStock(row)) stocks.push_back(stock);
        }
    }
    return static_cast<int>(stocks.size());
}

// Searches the rows in view, so a stock scrolled out of sight is not found, and row then keeps its
// old value. With rows 1 to 20 visible in 2 blocks the search ends at 1 + 20 * 2 - 1 = 40, or at
// the grid's last row.
CStockInfo* CKxGridTable::FindRowOfCode(const StockCode& code, int& row) const {
    const GridCellRange visible = GetVisibleCellRange();
    int last = visible.maxRow;
    if (GetRowBlocks() >= 2) last = visible.minRow + (visible.maxRow - visible.minRow + 1) * GetRowBlocks() - 1;
    last = std::min(last, GetRowCount() - 1);
    for (int r = std::max(visible.minRow, GetFixedRowCount()); r <= last; ++r) {
        CStockInfo* stock = GetRowStock(r);
        if (stock != nullptr && IsSameStockCode(stock->code, code)) {
            row = r;
            return stock;
        }
    }
    return nullptr;
}

// The count is per block, so 20 rows in 2 blocks make 40. With keep the rows are filled from the
// top, otherwise from the old end on. The fixed columns are written at once, while the remaining
// cells of visible rows are blanked.
void CKxGridTable::ResizeRows(int count, BOOL keep) {
    const int rows = GetRowBlocks() >= 2 ? count * GetRowBlocks() : count;
    const int oldCount = GetRowCount();
    if (!SetRowCount(rows)) return;
    const GridCellRange visible = GetVisibleCellRange();
    const int lastVisible = visible.maxRow >= visible.minRow ? visible.maxRow : kAssumedLastVisibleRow;
    for (int row = keep ? 0 : oldCount; row < rows; ++row) {
        CStockInfo* stock = GetRowStockAt(row);
        if (stock == nullptr) continue;
        for (int column = 0; column < GetFixedColumnCount(); ++column) {
            FillCell(row, column, GetCell(row, column), stock, -1, TRUE, nullptr);
        }
        if (row >= visible.minRow && row <= lastVisible) ClearRowCells(row);
    }
}

// Without a stock the row number serves as the list index, with no page offset added. A row that
// already shows the stock is skipped unless the refill flag is set.
void CKxGridTable::RefreshRow(int row, CStockInfo* stock, UINT flags) {
    if (stock == nullptr) stock = GetRowStockAt(row);
    if (!(flags & kRefillAlways) && stock == GetRowStock(row)) return;
    ClearRowCells(row);
    for (int column = 0; column < GetColumnCount(); ++column) {
        FillCell(row, column, GetCell(row, column), stock, -1, TRUE, nullptr);
    }
}

void CKxGridTable::ClearRowCells(int row) {
    for (int column = GetFixedColumnCount(); column < GetColumnCount(); ++column) {
        if (GridCell* cell = GetCell(row, column)) {
            cell->state = 0;
            cell->text.Empty();
            cell->text2.Empty();
        }
    }
}

void CKxGridTable::RefreshVisibleRows() {
    const GridCellRange visible = GetVisibleCellRange();
    for (int row = visible.minRow; row <= visible.maxRow; ++row) RefreshRow(row, nullptr, kRefillAlways);
}

void CKxGridTable::RedrawPage(const PageEntry* page) {
    if (!FillPage(page, 0, GetColumnCount())) return;
    ApplyColumnWidths();
    InvalidateGrid();
}

void CKxGridTable::RefreshMineColumn(const PageEntry* page) {
    const int column = FindColumnByField(kFieldReportInfo);
    if (column >= 0 && FillPage(page, column, column + 1)) InvalidateGrid();
}

// The column range excludes endColumn. A page of list indexes 21 to 40 under one fixed row needs
// 21 grid rows, and row 1 then shows index 21. False means nothing was filled, so the callers skip
// the redraw.
bool CKxGridTable::FillPage(const PageEntry* page, int firstColumn, int endColumn) {
    if (page == nullptr) return false;
    const int fixedRows = GetFixedRowCount();
    if (!SetRowCount(page->last - page->first + 1 + fixedRows)) return false;
    if (!IsValidCell(GetFocusCell().row, GetFocusCell().column) && page->last >= page->first &&
        GetRowCount() > fixedRows && GetColumnCount() > GetFixedColumnCount()) {
        SetFocusCell(fixedRows, GetFixedColumnCount());
    }
    // With a stale sort the list order does not tell which stock belongs to a row, so the cells
    // get a null stock along with the list index.
    const BOOL stale = IsSortStale();
    for (int row = fixedRows; row < GetRowCount(); ++row) {
        const int listIndex = page->first + row - fixedRows;
        CStockInfo* stock = stale ? nullptr : GetRowStockAt(listIndex);
        for (int column = firstColumn; column < endColumn; ++column) {
            FillCell(row, column, GetCell(row, column), stock, listIndex, FALSE, nullptr);
        }
    }
    const int focusRow = GetFocusCell().row;
    if (focusRow >= fixedRows) {
        for (int column = firstColumn; column < endColumn; ++column) SetItemState(focusRow, column, kFocusRowState);
    }
    return true;
}

// Numbers run on across pages: a page starting at list index 21 begins with 21. The column becomes
// one character wider than the longest number, so 100 gives a width of 4.
void CKxGridTable::FillRowNumbers() {
    const int column = FindColumnByField(kRowSerialField);
    if (column < 0) return;
    const PageEntry* page = GetCurrentPageRange();
    int number = page ? page->first : 1;
    int longest = 0;
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row, ++number) {
        CString text;
        text.Format("%i", number);
        SetItemText(row, column, text);
        longest = std::max(longest, text.GetLength());
    }
    if (GridItem* item = GetColumnItem(column)) item->SetDefWidth(longest + 1);
    SizeColumnsFromDefs();
}

// A refused move returns 0 before anything is saved or redrawn. The block is rewritten only for
// block and list reports that carry a name.
int CKxGridTable::MoveRowStock(int from, int to) {
    if (!m_rowStocks.Move(from, to)) return 0;
    const DWORD kind = GetReportKind();
    const CString block = m_report.GetText();
    if ((kind == kBlockReport || kind == kListReport) && !block.IsEmpty()) RewriteBlock(block, m_rowStocks.Stocks());
    if (IsPaged()) SetPagedRowCount(m_rowStocks.Count(), -1, kKeepCurrentPage);
    if (const PageEntry* page = GetCurrentPageRange()) RedrawPage(page);
    InvalidateGrid();
    return 1;
}

void CKxGridTable::RewriteBlock(const CString& name, const RowStockList& list) {
    std::vector<CStockInfo*> stocks;
    for (CStockInfo* stock : list) {
        if (stock != nullptr) stocks.push_back(stock);
    }
    RewriteBlockStocks(name, stocks);
}

// A null stock means the current one. Returns 0 when there is none, 1 when done, and -1 when
// saving was asked for but the report names no block; the stock has left the list by then, but the
// rows are not set up again.
int CKxGridTable::RemoveRowStock(BOOL save, CStockInfo* stock) {
    if (stock == nullptr) stock = GetCurrentStock();
    if (stock == nullptr) return 0;
    m_rowStocks.Remove(stock);
    if (save) {
        const CString block = m_report.GetText();
        if (block.IsEmpty()) return -1;
        RewriteBlock(block, m_rowStocks.Stocks());
    }
    GridSetup setup;
    setup.flags = GridSetup::kRows;
    SetupGrid(setup);
    SendRequests(-1, -1, 1, 0);
    return 1;
}

void CKxGridTable::RemoveSelectedStocks(const CString& block) {
    const int firstColumn = GetFixedColumnCount();
    // Runs bottom up, since deleting a row shifts those below it: with rows 3 and 5 selected,
    // taking 3 first would turn 5 into 4. The list shrinks in step, so GetListStockOfRow still
    // maps the rows above.
    for (int row = GetRowCount() - 1; row >= GetFixedRowCount(); --row) {
        if (!(GetItemState(row, firstColumn) & GridCell::kSelected)) continue;
        // The list, not the drawn cells, names a row's stock, so that the
        // rows not drawn yet keep theirs.
        if (CStockInfo* stock = GetListStockOfRow(row)) m_rowStocks.Remove(stock);
        DeleteRow(row);
    }
    ClearSelection();
    InvalidateGrid();
    RewriteBlock(block, m_rowStocks.Stocks());
}

// The price comes from the cell text, so it has the precision shown there. A point outside the
// price columns uses field 10049 of the same row. Without text or stock the result is 0 and the
// record stays untouched.
int CKxGridTable::GetPriceAtPoint(int x, int y, GridPriceRecord* record) {
    if (record == nullptr) return 0;
    const GridCellId cell = HitTest(CPoint(x, y), TRUE);
    const GridItem* item = GetColumnItem(cell.column);
    const int column = item != nullptr && IsPriceField(item->fieldId) ? cell.column : FindColumnByField(kRowPriceField);
    const CString text = GetItemText(cell.row, column);
    if (text.IsEmpty()) return 0;
    const CStockInfo* stock = GetRowStock(cell.row);
    if (stock == nullptr) return 0;
    record->price = static_cast<float>(std::atof(text.GetString()));
    record->zero = 0;
    record->code = stock->code;
    std::memcpy(record->name, stock->name, sizeof record->name);
    std::memcpy(record->initials, stock->initials, sizeof record->initials);
    record->referencePrice = stock->referencePrice;
    record->extraValue = stock->extraValue;
    return 1;
}

// The kByIndex flag wins over kByField, and with neither the column is taken as an index too. An
// index outside the grid gives -1.
int CKxGridTable::WriterColumn(int column, UINT flags) const {
    if (!(flags & kByIndex) && (flags & kByField)) return FindColumnByField(static_cast<WORD>(column));
    return column >= 0 && column < GetColumnCount() ? column : -1;
}

int CKxGridTable::DrawChangedValue(int, int, const CString&, const GridCellStyle&) { return 1; }

// Returns -1 without a cell and 1 otherwise, also when the text is unchanged and nothing is done.
// The width test ignores sub marks and adds one: 8 characters in a column of width 8 widen it, as
// 9 exceeds 8.
int CKxGridTable::WriteCellText(int row, int column, const CString& text, UINT flags, const GridCellStyle* style) {
    GridCell* cell = GetCell(row, column);
    if (cell == nullptr) return -1;
    if (cell->text == text) return 1;
    if ((flags & kChangedValue) != 0 && style != nullptr) DrawChangedValue(row, column, text, *style);
    const int length = gridpaint::StripSubMarks(text).GetLength();
    if (GridItem* item = GetColumnItem(column); item != nullptr && length + 1 > item->GetDefWidth()) {
        EnsureColumnWidth(column, length);
    }
    Rows().SetText(row, column, text);
    return 1;
}

int CKxGridTable::SetCellNumber(int row, int column, int value, int reference, int divisor, int decimals, UINT flags,
                                const GridCellStyle* style) {
    if (m_columnItems.empty()) return -1;
    const int at = WriterColumn(column, flags);
    if (at < 0) return 0;
    return WriteCellText(row, at, FormatIntText(value, reference, divisor, static_cast<short>(decimals), 0), flags,
                         style);
}

int CKxGridTable::SetCellValue(int row, int column, double value, int reference, int divisor, int decimals, UINT flags,
                               const GridCellStyle* style) {
    if (m_columnItems.empty()) return -1;
    const int at = WriterColumn(column, flags);
    if (at < 0) return 0;
    const CString text = FormatDoubleText(value, reference, divisor, static_cast<short>(decimals), 0);
    // Done here so that the column fits even when WriteCellText finds the text unchanged and
    // returns early.
    if (flags & kFitWidth) EnsureColumnWidth(at, text.GetLength());
    return WriteCellText(row, at, text, flags, style);
}

// Returns the row on success, where the number writers pass on the 1 of WriteCellText. In a fixed
// row the column's item takes the text as well, so that the item and the header cell agree.
int CKxGridTable::SetCellText(int row, int column, const CString& text, UINT flags, const GridCellStyle* style) {
    if (m_columnItems.empty()) return -1;
    const int at = WriterColumn(column, flags);
    if (at < 0) return 0;
    if (row < GetFixedRowCount()) {
        if (GridItem* item = GetColumnItem(at)) item->text = text;
    }
    if (flags & kFitWidth) EnsureColumnWidth(at, gridpaint::StripSubMarks(text).GetLength());
    return WriteCellText(row, at, text, flags, style) < 0 ? -1 : row;
}
