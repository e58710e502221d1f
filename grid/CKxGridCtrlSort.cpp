// Sorting the rows by a column's texts, and the sort state.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "grid/CKxGridCtrl.h"
#include "grid/ReportFieldIds.h"

// Returns 0 without sorting when the column has no header item, the window is hidden or the column
// is of memo type. m_sortFlags is set first because CompareCells reads it.
int CKxGridCtrl::SortColumn(int column, BOOL ascending, BOOL keepFocus) {
    const GridItem* item = GetHeaderItem(column);
    if (!item || !IsWindowVisible()) return 0;
    m_sortFlags = item->GetMask();
    if (m_sortFlags & ColumnDef::kMemoType) return 0;
    const GridCellId focus = m_focusCell;
    // Sorting swaps whole rows and leaves the cell objects alone, so this pointer can find the
    // focus cell again at its new row.
    const GridCell* focusCell = GetCell(focus.row, focus.column);
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    ClearSelection();
    const int sorted = SortRows(column, ascending, m_fixedRowCount, -1);
    const int focusColumn = std::max(focus.column, m_fixedColumnCount);
    if (focusCell && keepFocus && sorted && !m_paged) {
        const int found = FindRowOfCell(focusCell, focus.column);
        if (found >= 0) {
            m_focusCell = GridCellId{std::max(found, m_fixedRowCount), focusColumn};
            DrawRows(nullptr, found, found, TRUE, 0);
            const int distance = focus.row - topLeft.row;
            // Tries to keep the focus row as far below the top as before. Focus row 12 with top
            // row 5 gives 7; found at row 30, it is scrolled with k = 8.
            const bool keepsDistance = IsValidCell(topLeft.row, topLeft.column) && distance >= 1 && distance < found;
            ScrollRowIntoView(found, (keepsDistance ? distance : 0) + 1);
            return sorted;
        }
    }
    // Otherwise the focus keeps its row number, moved into the body if it was among the fixed
    // rows.
    m_focusCell = GridCellId{std::max(focus.row, m_fixedRowCount), focusColumn};
    DrawRows(nullptr, m_focusCell.row, m_focusCell.row, TRUE, 0);
    return sorted;
}

// An in-place quicksort of rows first to last, both included, with -1 for the last row. Numbers 3,
// 1, 2 ascending: the pivot is 1, 3 and 1 swap, then the rest 3, 2 is sorted to give 1, 2, 3.
// Equal rows may change their order.
int CKxGridCtrl::SortRows(int column, BOOL ascending, int first, int last) {
    if (column < 0 || column >= m_columnCount) return 0;
    if (last == -1) last = m_rowCount - 1;
    if (last <= first) return 0;
    const CString pivot = GetItemText((first + last) / 2, column);
    // Ascending moves past rows that compare above the pivot from the top
    // and below it from the bottom; descending the other way round.
    const int sense = ascending ? 1 : -1;
    int lo = first;
    int hi = last;
    while (lo <= hi) {
        while (lo < last && CompareCells(GetItemText(lo, column), pivot) * sense > 0) ++lo;
        while (hi > first && CompareCells(GetItemText(hi, column), pivot) * sense < 0) --hi;
        if (lo <= hi) {
            if (CompareCells(GetItemText(lo, column), GetItemText(hi, column)) != 0) {
                m_rows.Swap(lo, hi);
                // The heights lie in their own store and must follow their rows.
                m_rowHeights.Swap(lo, hi);
            }
            // Both ends advance even when the cells were equal and not swapped; otherwise the loop
            // would never finish.
            ++lo;
            --hi;
        }
    }
    if (first < hi) SortRows(column, ascending, first, hi);
    if (lo < last) SortRows(column, ascending, lo, last);
    return 1;
}

// For numbers the larger value gives -1, so 3 against 5 gives 1. Text that is not a number counts
// as 0. Other texts compare byte by byte, without regard to language, and a text that begins
// another gives -1.
int CKxGridCtrl::CompareCells(const CString& a, const CString& b) const {
    if (m_sortFlags & ColumnDef::kNumberTypes) {
        double x = std::atof(a);
        double y = std::atof(b);
        if (m_sortFlags & ColumnDef::kAbsoluteSort) {
            x = std::fabs(x);
            y = std::fabs(y);
        }
        return x == y ? 0 : x > y ? -1 : 1;
    }
    const std::string& left = a.str();
    const std::string& right = b.str();
    const int order = std::memcmp(left.data(), right.data(), std::min(left.size(), right.size()));
    if (order != 0) return order < 0 ? -1 : 1;
    return left.size() == right.size() ? 0 : left.size() < right.size() ? -1 : 1;
}

// Compares the field now shown in the sorted column with the one m_localSort holds; a missing
// header counts as field -1. Without a sorted column nothing is stale.
BOOL CKxGridCtrl::IsSortStale() const {
    if (m_sortColumn < 0) return FALSE;
    const GridItem* item = GetHeaderItem(m_sortColumn);
    return (item ? item->fieldId : -1) != m_localSort.GetField();
}

// Forgets the sort but leaves the rows in their present order. Returns 1 only if there was a sort
// to drop.
WORD CKxGridCtrl::ClearSortState(UINT) {
    if (m_sortColumn < 0) return 0;
    m_sortColumn = -1;
    m_localSort.Clear();
    if (GetSafeHwnd()) InvalidateRect(nullptr, FALSE);
    return 1;
}

BOOL CKxGridCtrl::CanSortColumn(int, int column) {
    const GridItem* item = GetHeaderItem(column);
    // A column without a header item is not refused here; SortColumn itself turns it down.
    if (!item) return TRUE;
    return item->fieldId != kFieldSerial && item->fieldId != kFieldReportInfo && item->fieldId != kFieldDirectionMark;
}
