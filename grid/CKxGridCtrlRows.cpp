/*
 * Keeps the grid's rows of cells, row heights, column widths and counts in step while rows and
 * columns are added, resized or removed. Each stored row holds m_columnCount cells, and the
 * heights and widths have one entry per row and per column. New rows are built to the current
 * column count, while both ways of inserting a column share one routine that widens the stored
 * rows. Adding or removing rows or columns also calls UpdateScrollBars, unless a flag leaves that
 * to the caller.
 */
#include <algorithm>
#include <memory>
#include <utility>

#include "grid/CKxGridCtrl.h"

// Rows, columns and their sizes.

namespace {

// A negative position appends, matching the -1 that the insert methods accept.
template <typename T>
void InsertAt(std::vector<T>& items, int position, T item) {
    if (position < 0) {
        items.push_back(std::move(item));
    } else {
        items.insert(items.begin() + position, std::move(item));
    }
}

}  // namespace

std::unique_ptr<GridRow> CKxGridCtrl::MakeRow(int row) {
    auto made = std::make_unique<GridRow>();
    // With the space reserved, emplace_back has no need to reallocate, which could throw while the
    // new cell is still a raw pointer without an owner.
    made->cells.reserve(static_cast<std::size_t>(m_columnCount));
    for (int column = 0; column < m_columnCount; ++column) made->cells.emplace_back(CreateCell(row, column));
    return made;
}

void CKxGridCtrl::InvalidateIfDrawing() {
    if (m_hWnd && (m_flags & kCanDraw)) Invalidate();
}

BOOL CKxGridCtrl::SetRowCount(int count) {
    if (count < 0) return FALSE;
    if (count == m_rowCount) return TRUE;
    if (count < m_fixedRowCount) m_fixedRowCount = count;
    if (m_focusCell.row >= count) m_focusCell = GridCellId();
    // Rows cut off wait for the deletion timer.
    if (count < m_rowCount && m_hWnd) SetTimer(kRowDeletionTimer, kRowDeletionDelay);
    // m_fixedRowCount has already been cut to count here, and the callback relies on it to choose
    // between a header height and a default one.
    m_rowHeights.Resize(count, [this](int row) {
        return row < m_fixedRowCount ? GetHeaderRowHeight(row) : GetDefaultRowHeight(row);
    });
    m_rowCount = count;
    // MakeRow sizes a row by m_columnCount, so rows made before there are columns start empty and
    // SetColumnCount fills them later.
    m_rows.Resize(count, [this](int row) { return MakeRow(row); });
    UpdateScrollBars();
    return TRUE;
}

BOOL CKxGridCtrl::SetColumnCount(int count) {
    if (count < 0) return FALSE;
    if (count == m_columnCount) return TRUE;
    if (count < m_fixedColumnCount) m_fixedColumnCount = count;
    if (m_focusCell.column >= count) m_focusCell = GridCellId();
    // Cells about to be cut have their data cleared while they still exist. Going from 5 columns
    // to 3 clears columns 3 and 4; when the grid grows, the inner loop does nothing.
    for (int row = 0; row < m_rowCount; ++row) {
        auto& cells = m_rows.Row(row)->cells;
        for (int column = count; column < m_columnCount; ++column) ClearCellData(cells[column].get(), row, column);
    }
    const int oldCount = m_columnCount;
    m_columnCount = count;
    m_columnWidths.Resize(count, [this](int column) { return GetDefaultColumnWidth(column); });
    // Growing leaves null cells at the end of each row until the next loop fills them, so nothing
    // may read the new columns in between.
    for (int row = 0; row < m_rowCount; ++row) m_rows.Row(row)->cells.resize(static_cast<std::size_t>(count));
    for (int column = oldCount; column < count; ++column) {
        for (int row = 0; row < m_rowCount; ++row) m_rows.Row(row)->cells[column].reset(CreateCell(row, column));
    }
    UpdateScrollBars();
    InvalidateIfDrawing();
    return TRUE;
}

// Asking for more fixed rows than there are rows first grows the grid: with 5 rows, a count of 7
// gives 7 rows, all fixed. A focus that would land among the fixed rows is reset.
BOOL CKxGridCtrl::SetFixedRowCount(int count) {
    if (count < 0) return FALSE;
    if (count > m_rowCount && !SetRowCount(count)) return FALSE;
    if (m_focusCell.row >= 0 && m_focusCell.row < count) m_focusCell = GridCellId();
    m_fixedRowCount = count;
    InvalidateIfDrawing();
    return TRUE;
}

BOOL CKxGridCtrl::SetFixedColumnCount(int count) {
    if (count < 0) return FALSE;
    if (count > m_columnCount && !SetColumnCount(count)) return FALSE;
    if (m_focusCell.column >= 0 && m_focusCell.column < count) m_focusCell = GridCellId();
    m_fixedColumnCount = count;
    InvalidateIfDrawing();
    return TRUE;
}

// Returns the new row's index, or -1 for a bad position. With 4 rows, -1 appends as row 4, 0 to 3
// insert before that row, and 4 is refused.
int CKxGridCtrl::InsertRow(LPCTSTR heading, int position) {
    if (position >= m_rowCount || position < -1) return -1;
    // The heading goes into column 0, so that column has to exist before MakeRow builds the cells.
    if (m_columnCount == 0) SetColumnCount(1);
    const int index = position < 0 ? m_rowCount : position;
    m_rows.Insert(position, MakeRow(index));
    m_rowHeights.Insert(position, GetDefaultRowHeight(index));
    ++m_rowCount;
    SetItemText(index, 0, heading);
    UpdateScrollBars();
    return index;
}

// Returns -1 for a bad position and -2 when the field already has a column.
int CKxGridCtrl::InsertColumn(WORD fieldId, int position, BOOL updateScrollBars) {
    if (position >= m_columnCount || position < -1) return -1;
    if (GetColumnItemByField(fieldId)) return -2;
    const int index = InsertColumnCells(position, GetFieldColumnWidth(fieldId), -1);
    InsertFieldColumn(fieldId, index);
    if (updateScrollBars) UpdateScrollBars();
    return index;
}

int CKxGridCtrl::InsertColumnCopy(int source, int position, BOOL updateScrollBars) {
    if (position >= m_columnCount || position < -1) return -1;
    const int width = source >= 0 && source < m_columnCount ? m_columnWidths[source] : -1;
    const int index = InsertColumnCells(position, width, source);
    CopyColumnAt(index, source);
    if (updateScrollBars) UpdateScrollBars();
    return index;
}

// Shared by InsertColumn and InsertColumnCopy, which check the position first and deal with the
// column records and scroll bars afterwards.
int CKxGridCtrl::InsertColumnCells(int position, int width, int source) {
    ClearSelection();
    if (m_rowCount == 0) SetRowCount(1);
    const int index = position < 0 ? m_columnCount : position;
    m_columnWidths.Insert(position, width);
    for (int row = 0; row < m_rowCount; ++row) {
        auto cell = std::unique_ptr<GridCell>(CreateCell(row, index));
        // The source is read before the new cell goes in, so its number is still the old one:
        // copying column 2 to position 1 reads column 2, which then becomes column 3. Where
        // GetCell finds nothing, the cell stays as CreateCell made it.
        if (const GridCell* from = GetCell(row, source)) {
            cell->text = from->text;
            cell->text2 = from->text2;
            cell->state = from->state;
            cell->data = from->data;
        }
        InsertAt(m_rows.Row(row)->cells, position, std::move(cell));
    }
    ++m_columnCount;
    return index;
}

BOOL CKxGridCtrl::DeleteRow(int row) {
    if (row < 0 || row >= m_rowCount) return FALSE;
    // The selection remembers cells by row and column, and those numbers would point at other
    // cells once the later rows move up.
    ClearSelection();
    m_rows.Erase(row);
    m_rowHeights.Erase(row);
    --m_rowCount;
    if (row < m_fixedRowCount) --m_fixedRowCount;
    UpdateScrollBars();
    return TRUE;
}

BOOL CKxGridCtrl::DeleteColumn(int column, BOOL updateScrollBars) {
    if (column < 0 || column >= m_columnCount) return FALSE;
    ClearSelection();
    for (int row = 0; row < m_rowCount; ++row) {
        auto& cells = m_rows.Row(row)->cells;
        ClearCellData(cells[column].get(), row, column);
        cells.erase(cells.begin() + column);
    }
    m_columnWidths.Erase(column);
    --m_columnCount;
    if (column < m_fixedColumnCount) --m_fixedColumnCount;
    RemoveColumn(column);
    if (updateScrollBars) UpdateScrollBars();
    return TRUE;
}

void CKxGridCtrl::DeleteNonFixedRows() {
    // Going from the bottom up keeps the remaining indexes valid: with 5 rows and 1 fixed, it
    // deletes 4, 3, 2, 1.
    for (int row = m_rowCount - 1; row >= m_fixedRowCount; --row) DeleteRow(row);
    m_sortColumn = -1;
}

// With clearSelection FALSE the scroll bars are not updated either, so the caller has to do that.
void CKxGridCtrl::DeleteAllItems(BOOL clearSelection) {
    DeletePageTable();
    if (clearSelection) ClearSelection();
    m_columnWidths.Clear();
    m_rowHeights.Clear();
    m_rows.Clear();
    m_rowCount = m_fixedRowCount = m_columnCount = m_fixedColumnCount = 0;
    m_focusCell = GridCellId();
    if (clearSelection) UpdateScrollBars();
}

// A row out of range has height 0, whereas GetColumnWidth answers -1 for a bad column.
int CKxGridCtrl::GetRowHeight(int row) const { return row < 0 || row >= m_rowCount ? 0 : m_rowHeights[row]; }

BOOL CKxGridCtrl::SetRowHeight(int row, int height) {
    if (row < 0 || row >= m_rowCount || height <= 0) return FALSE;
    m_rowHeights[row] = height;
    return TRUE;
}

// The range runs from first up to but not including end, and -1 stands for the grid's own limit:
// with 10 rows, first 2 and end -1 cover rows 2 to 9. An empty range is refused.
BOOL CKxGridCtrl::SetRowHeights(int height, int first, int end) {
    if (first == -1) first = 0;
    if (end == -1) end = m_rowCount;
    if (height <= 0 || first < 0 || first >= end || end > m_rowCount) return FALSE;
    m_rowHeights.Fill(first, end, height);
    return TRUE;
}

int CKxGridCtrl::GetColumnWidth(int column) const {
    return column < 0 || column >= m_columnCount ? -1 : m_columnWidths[column];
}

int CKxGridCtrl::GetFixedRowHeight() const { return m_rowHeights.Sum(0, m_fixedRowCount); }

int CKxGridCtrl::GetFixedColumnWidth() const { return m_columnWidths.Sum(0, m_fixedColumnCount); }

int CKxGridCtrl::GetTotalRowHeight() const { return m_rowHeights.Total(); }

int CKxGridCtrl::GetTotalColumnWidth() const { return m_columnWidths.Total(); }
