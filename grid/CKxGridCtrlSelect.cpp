/*
 * Turns clicks on headers and cells into ranges of selected cells or a new sort order, and writes
 * texts and items into cells. A click sets m_mouseMode, and OnSelecting uses that mode to choose a
 * method that spans a range from m_anchorCell to the current cell. Those ranges end in
 * SetSelectedRange, which keeps each cell's kSelected bit and m_selection in agreement. Selecting
 * needs the kMultiSelect flag; without it these methods do nothing.
 */
#include <algorithm>
#include <memory>

#include "grid/CKxGridCtrl.h"
#include "platform/afx/CClientDC.h"
#include "platform/base/CRect.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "widgets/CGridInPlaceEdit.h"

// Ranges of selected cells, the header click, and writing cells.

namespace {

constexpr const char* kGridTitle = "报价表";

}  // namespace

CString CKxGridCtrl::GetTitle() const { return kGridTitle; }

// Outside list mode a header click selects: the whole body from a fixed column, otherwise the
// clicked column. In list mode it sorts instead, provided kSortArrow is set.
void CKxGridCtrl::OnHeaderClick(GridCellId cell, int order) {
    if (!IsValidCell(cell.row, cell.column)) return;
    if (!(m_flags & kListMode)) {
        m_mouseMode = cell.column < m_fixedColumnCount ? kMouseSelectAll : kMouseSelectColumns;
        OnSelecting(cell);
        return;
    }
    if (!(m_flags & kSortArrow)) return;
    const HCURSOR old = ::SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
    // Has to run first, because SortColumn is given the column and order that it stores.
    TakeHeaderOrder(cell.column, order);
    SortColumn(m_sortColumn, m_sortOrder, TRUE);
    FillRowNumbers();
    InvalidateGrid();
    ::SetCursor(old);
}

// An order of -1 lets the click decide: the same column flips its order, another column starts
// with 1. An explicit order leaves m_sortColumn as it was.
void CKxGridCtrl::TakeHeaderOrder(int column, int order) {
    if (order != -1) {
        m_sortOrder = static_cast<BYTE>(order);
    } else if (column == m_sortColumn) {
        m_sortOrder = m_sortOrder ? 0 : 1;
    } else {
        m_sortOrder = 1;
        m_sortColumn = static_cast<short>(column);
    }
}

void CKxGridCtrl::SelectFromCell(GridCellId cell) {
    if (!IsValidCell(cell.row, cell.column)) return;
    m_mouseMode = cell.row < m_fixedRowCount ? kMouseSelectAll : kMouseSelectRows;
    OnSelecting(cell);
}

// Works from the mode set earlier, so the mode must be in place before the call; modes not listed
// select nothing.
void CKxGridCtrl::OnSelecting(GridCellId cell) {
    switch (m_mouseMode) {
    case kMouseSelectAll:
        SelectAllCells();
        break;
    case kMouseSelectColumns:
        SelectColumns(cell.row, cell.column);
        break;
    case kMouseSelectRows:
        SelectRows(cell.row, cell.column);
        break;
    case kMouseSelectCells:
        SelectCells(cell.row, cell.column);
        break;
    default:
        break;
    }
}

void CKxGridCtrl::SelectAllCells() {
    if (!(m_flags & kMultiSelect)) return;
    SetSelectedRange(m_fixedRowCount, m_fixedColumnCount, m_rowCount - 1, m_columnCount - 1, TRUE);
}

void CKxGridCtrl::SelectColumns(int row, int column) {
    if (!(m_flags & kMultiSelect) || column < m_fixedColumnCount) return;
    (void)row;
    // Taking the smaller and larger column lets the user drag either way: anchor 5 and column 2
    // select 2 to 5, just as anchor 2 and column 5 do.
    SetSelectedRange(m_fixedRowCount, std::min(column, m_anchorCell.column), m_rowCount - 1,
                     std::max(column, m_anchorCell.column), TRUE);
}

void CKxGridCtrl::SelectRows(int row, int column) {
    if (!(m_flags & kMultiSelect) || row < m_fixedRowCount) return;
    (void)column;
    SetSelectedRange(std::min(row, m_anchorCell.row), m_fixedColumnCount, std::max(row, m_anchorCell.row),
                     m_columnCount - 1, TRUE);
}

void CKxGridCtrl::SelectCells(int row, int column) {
    if (!(m_flags & kMultiSelect) || IsFixedCell(row, column)) return;
    SetSelectedRange(std::min(row, m_anchorCell.row), std::min(column, m_anchorCell.column),
                     std::max(row, m_anchorCell.row), std::max(column, m_anchorCell.column), TRUE);
}

// Works in three passes: cells outside the range are deselected, previously kept cells are marked
// again, and then the new range is added. A negative or invalid range stops after the second pass,
// so nothing new is selected.
void CKxGridCtrl::SetSelectedRange(int minRow, int minColumn, int maxRow, int maxColumn, BOOL drawNow) {
    if (!(m_flags & kMultiSelect)) return;
    std::unique_ptr<CClientDC> dc;
    // One DC serves all the redraws of this call. Without it, cells are only invalidated and
    // painted later.
    if (drawNow && m_hWnd) dc = std::make_unique<CClientDC>(this);
    auto redraw = [&](int row, int column) {
        if (dc) {
            RedrawCell(row, column, dc.get());
        } else {
            InvalidateCellRect(row, column);
        }
    };
    const GridCellRange range{minRow, minColumn, maxRow, maxColumn};
    m_selection.RemoveOutside(range, [&](GridCellId id) {
        // The cell may be gone, since SetRowCount can cut rows without clearing the selection.
        if (GridCell* cell = GetCell(id.row, id.column)) cell->state &= ~GridCell::kSelected;
        redraw(id.row, id.column);
    });
    m_selection.ForEachPrevious([&](GridCellId id) {
        GridCell* cell = GetCell(id.row, id.column);
        if (!cell) return;
        cell->state |= GridCell::kSelected;
        m_selection.Add(id);
        redraw(id.row, id.column);
    });
    if (minRow < 0 || minColumn < 0 || !IsValidCellRange(range)) return;
    for (int row = minRow; row <= maxRow; ++row) {
        for (int column = minColumn; column <= maxColumn; ++column) {
            GridCell* cell = GetCell(row, column);
            // Cells already marked are in m_selection, so skipping them avoids double entries and
            // needless redrawing while a range grows.
            if (cell->state & GridCell::kSelected) continue;
            cell->state |= GridCell::kSelected;
            m_selection.Add(GridCellId{row, column});
            redraw(row, column);
        }
    }
}


// Replaces both texts of the cell. Without kRedrawNow, CellsChanged is not called, which suits a
// caller that fills many cells and refreshes afterwards.
BOOL CKxGridCtrl::SetItemTextEx(int row, int column, LPCTSTR text, UINT flags) {
    GridCell* cell = GetCell(row, column);
    if (!cell) return FALSE;
    cell->text = text;
    cell->text2 = text;
    if (flags & kRedrawNow) {
        const int columns[] = {column};
        CellsChanged(row, columns);
    }
    return TRUE;
}

BOOL CKxGridCtrl::SetItemText(int row, int column, LPCTSTR text) {
    return SetItemTextEx(row, column, text, kRedrawNow);
}

// The new cell is not put into the grid; the caller owns the returned pointer. A null item gives a
// cell as CreateCell made it.
GridCell* CKxGridCtrl::SetCellFromItem(int row, int column, const GridItem* item) {
    GridCell* cell = CreateCell(row, column);
    if (item) CopyItemToCell(*item, *cell);
    return cell;
}

// Changes the existing cell in place and does not redraw it.
BOOL CKxGridCtrl::SetCellFromItemAt(const GridItem& item) {
    GridCell* cell = GetCell(item.row, item.column);
    if (!cell) return FALSE;
    CopyItemToCell(item, *cell);
    return TRUE;
}

BOOL CKxGridCtrl::ReplaceCellFromItem(int row, int column, const GridItem* item) {
    if (!item || row < 0 || row >= m_rowCount || column < 0 || column >= m_columnCount) return FALSE;
    // reset takes ownership of the new cell and destroys the old one, so pointers to the old cell
    // become invalid.
    m_rows.Row(row)->cells[column].reset(SetCellFromItem(row, column, item));
    return TRUE;
}

// Fields not named in the mask keep their value. The state is replaced whole, not merged bit by
// bit.
void CKxGridCtrl::CopyItemToCell(const GridItem& item, GridCell& cell) {
    const int mask = item.GetMask();
    if (mask & GridItem::kText) cell.text = item.text;
    if (mask & GridItem::kData) cell.data = item.data;
    if (mask & GridItem::kState) cell.state = item.state;
}

CWnd* CKxGridCtrl::CreateInPlaceEdit(CWnd* parent, DWORD style, const RECT& rect, UINT id, int row, int column,
                                     const CString& text, UINT firstChar) {
    return new CGridInPlaceEdit(parent, rect, style, id, row, column, text, firstChar);
}
