/*
 * Gives access to the grid's cells by row and column: text, state, data, format, colours and the
 * selection. GetCell checks the bounds and yields null outside the grid, and the getters and
 * setters built on it turn that null into an empty text, a zero or FALSE. The data of a cell in
 * row 0 doubles as a pointer to the GridItem that describes its column, so header text, formats
 * and fixed-cell colours are found through GetHeaderItem. The field and column functions at the
 * end do nothing but report that no such column exists.
 */
#include <algorithm>

#include "foundation/ValueText.h"
#include "grid/CKxGridCtrl.h"

// Cells, items and the selection.

BOOL CKxGridCtrl::IsValidCell(int row, int column) const {
    return row >= 0 && row < m_rowCount && column >= 0 && column < m_columnCount;
}

// Both corners must lie in the grid and be in order: rows 3 to 2 are refused even if both rows
// exist.
BOOL CKxGridCtrl::IsValidCellRange(const GridCellRange& range) const {
    return IsValidCell(range.minRow, range.minColumn) && IsValidCell(range.maxRow, range.maxColumn) &&
           range.minRow <= range.maxRow && range.minColumn <= range.maxColumn;
}

GridRow* CKxGridCtrl::GetRow(int row) const { return m_rows.Row(row); }

GridCell* CKxGridCtrl::GetCell(int row, int column) const {
    return IsValidCell(row, column) ? m_rows.Cell(row, column) : nullptr;
}

// Neither checks the bounds nor redraws. The caller gets the old focus cell back and can use it to
// repaint or restore.
GridCellId CKxGridCtrl::SetFocusCell(int row, int column) {
    const GridCellId previous = m_focusCell;
    m_focusCell = GridCellId{row, column};
    return previous;
}

bool CKxGridCtrl::IsFixedCell(int row, int column) const {
    return row < m_fixedRowCount || column < m_fixedColumnCount;
}

// The cast is unchecked, so the data of a row 0 cell must be zero or point to a live GridItem. Row
// 0 is used even when there are several fixed rows.
GridItem* CKxGridCtrl::GetHeaderItem(int column) const {
    return reinterpret_cast<GridItem*>(GetCellObject(0, column));
}

// The member pointer picks text or text2 for body cells. In fixed rows the column's item wins over
// both, so GetItemText and GetItemText2 then return the same header text; without an item the
// cell's own text is used.
CString CKxGridCtrl::CellText(int row, int column, CString GridCell::*text) const {
    const GridCell* cell = GetCell(row, column);
    if (!cell) return CString();
    if (row < m_fixedRowCount) {
        if (const GridItem* item = GetHeaderItem(column)) return item->text;
    }
    return cell->*text;
}

CString CKxGridCtrl::GetItemText(int row, int column) const { return CellText(row, column, &GridCell::text); }

CString CKxGridCtrl::GetItemText2(int row, int column) const { return CellText(row, column, &GridCell::text2); }

LPARAM CKxGridCtrl::GetCellObject(int row, int column) const {
    const GridCell* cell = GetCell(row, column);
    return cell ? cell->data : 0;
}

// The old value is overwritten without being freed. In row 0 this replaces the column's GridItem
// pointer, which later header and format lookups will follow.
BOOL CKxGridCtrl::SetItemData(int row, int column, LPARAM data) {
    GridCell* cell = GetCell(row, column);
    if (cell) cell->data = data;
    return cell != nullptr;
}

int CKxGridCtrl::GetItemState(int row, int column) const {
    const int* state = GetItemStateRef(row, column);
    return state ? *state : 0;
}

// Replaces the whole state word, kReadOnly included. To change one flag, combine it with the
// current state first.
BOOL CKxGridCtrl::SetItemState(int row, int column, int state) {
    int* word = GetItemStateRef(row, column);
    if (word) *word = state;
    return word != nullptr;
}

int* CKxGridCtrl::GetItemStateRef(int row, int column) const {
    GridCell* cell = GetCell(row, column);
    return cell ? &cell->state : nullptr;
}

// A cell outside the grid has state 0 here and so is judged by the grid's flag alone; check the
// bounds first, as PasteData does.
BOOL CKxGridCtrl::IsCellEditable(int row, int column) const {
    return (m_flags & kEditable) && !(GetItemState(row, column) & GridCell::kReadOnly);
}

// Body cells share the format word of their column's definition, while fixed rows use the one the
// header item points to. Writing through the result for one body cell therefore changes the whole
// column. The row is not checked here, so callers do that.
int* CKxGridCtrl::CellFormatRef(int row, int column) const {
    GridItem* item = GetHeaderItem(column);
    if (!item) return nullptr;
    if (row < m_fixedRowCount) return item->format;
    ColumnDef* def = item->GetColumnDef();
    return def ? &def->cellFormat : nullptr;
}

int CKxGridCtrl::GetCellFormat(int row, int column) const {
    if (!IsValidCell(row, column)) return DefaultCellFormat;
    const int* format = CellFormatRef(row, column);
    return format ? *format : DefaultCellFormat;
}

BOOL CKxGridCtrl::SetCellFormat(int row, int column, int format) {
    int* word = IsValidCell(row, column) ? CellFormatRef(row, column) : nullptr;
    if (!word) return FALSE;
    *word = format;
    return TRUE;
}

// Writes only the colours the mask asks for. Fixed cells take them from the column item; body
// cells, and fixed ones without an item, get NoColor.
void CKxGridCtrl::FillItemColors(GridItem& item, const GridItem* columnItem) const {
    const bool fromColumn = columnItem && IsFixedCell(item.row, item.column);
    const int mask = item.GetMask();
    if (mask & GridItem::kBackColor) item.backColor = fromColumn ? columnItem->backColor : GridItem::NoColor();
    if (mask & GridItem::kTextColor) item.textColor = fromColumn ? columnItem->textColor : GridItem::NoColor();
}

// The caller sets row, column and mask beforehand. Fields outside the mask keep their values, and
// on FALSE the item is untouched. The format is handed out as a pointer, null if the column has
// none, so a write through it reaches the shared word.
BOOL CKxGridCtrl::GetItem(GridItem& item) const {
    const GridCell* cell = GetCell(item.row, item.column);
    if (!cell) return FALSE;
    const int mask = item.GetMask();
    if (mask & GridItem::kText) item.text = GetItemText(item.row, item.column);
    if (mask & GridItem::kData) item.data = cell->data;
    if (mask & GridItem::kState) item.state = cell->state;
    if (mask & GridItem::kFormat) item.format = CellFormatRef(item.row, item.column);
    FillItemColors(item, GetHeaderItem(item.column));
    return TRUE;
}

// Works like GetItem, but the caller supplies the column item and the body format instead of
// having them looked up through row 0.
BOOL CKxGridCtrl::GetItemFromColumn(GridItem& item, GridItem* columnItem, int* bodyFormat) const {
    const GridCell* cell = GetCell(item.row, item.column);
    if (!cell) return FALSE;
    const bool header = item.row < m_fixedRowCount;
    const int mask = item.GetMask();
    if (mask & GridItem::kText) {
        item.text = cell->text;
        if (header && columnItem) {
            // A text registered for the field replaces the item's own header text. GetItem does
            // not consult this map.
            auto it = m_headerTexts.find(columnItem->fieldId);
            item.text = it != m_headerTexts.end() ? it->second : columnItem->text;
        }
    }
    if (mask & GridItem::kData) item.data = cell->data;
    if (mask & GridItem::kState) item.state = cell->state;
    if (mask & GridItem::kFormat) item.format = header && columnItem ? columnItem->format : bodyFormat;
    FillItemColors(item, columnItem);
    return TRUE;
}

// Fixed rows and columns are left alone, and so is the data of the cleared cells. State goes to 0,
// which also removes kReadOnly. Nothing is redrawn here.
void CKxGridCtrl::ClearCells() {
    for (int row = m_fixedRowCount; row < m_rowCount; ++row) {
        for (int column = m_fixedColumnCount; column < m_columnCount; ++column) {
            GridCell* cell = GetCell(row, column);
            cell->text.Empty();
            cell->text2.Empty();
            cell->state = 0;
        }
    }
}

// Unlike ClearCells, this keeps text2.
void CKxGridCtrl::ClearCellData(GridCell* cell, int, int) {
    if (!cell) return;
    cell->state = 0;
    cell->text.Empty();
}

// The caller receives ownership of the new cell.
GridCell* CKxGridCtrl::CreateCell(int, int) { return new GridCell; }

GridCellRange CKxGridCtrl::GetSelectedCellRange() const { return m_selection.Bounds(m_rowCount, m_columnCount); }

void CKxGridCtrl::ClearSelection() {
    ClearSelectionState();
    m_focusCell = GridCellId();
}

// Compares addresses, not contents, below the fixed rows. A column past the end falls back to
// column 0, and -1 means not found.
int CKxGridCtrl::FindRowOfCell(const GridCell* cell, int column) const {
    if (column >= m_columnCount) column = 0;
    for (int row = m_fixedRowCount; row < m_rowCount; ++row) {
        if (GetCell(row, column) == cell) return row;
    }
    return -1;
}

// The text from GetEmptyValueText counts as no value, just like an empty string.
BOOL CKxGridCtrl::HasCellValue(int row, int column) const {
    const GridCell* cell = GetCell(row, column);
    return cell && !cell->text.IsEmpty() && cell->text != GetEmptyValueText();
}

// When all rows are filled the result is m_rowCount, one past the last row: with 5 rows it is 5,
// which is not a valid index until a row is added.
int CKxGridCtrl::FindFirstEmptyRow(int column) const {
    for (int row = m_fixedRowCount; row < m_rowCount; ++row) {
        if (!HasCellValue(row, column)) return row;
    }
    return m_rowCount;
}

GridItem* CKxGridCtrl::FindColumnItem(WORD, int& index) const {
    // The index is set as well, so a caller that looks only at it does not go on with an old
    // value.
    index = -1;
    return nullptr;
}

GridItem* CKxGridCtrl::GetColumnItemByField(WORD) const { return nullptr; }

int CKxGridCtrl::GetColumnIndexByField(WORD) const { return -1; }

GridItem* CKxGridCtrl::GetColumnItem(int) const { return nullptr; }

void CKxGridCtrl::InsertFieldColumn(WORD, int) {}

BOOL CKxGridCtrl::RemoveColumn(int) { return FALSE; }
