#pragma once
// The selected cells of a grid control, and the selection kept from before
// a Ctrl press while a range is dragged over it. The cells carry the
// selected state bit themselves; this keeps which cells carry it, in the
// order of their column and then row.

#include <map>

#include "grid/GridCellId.h"
#include "grid/GridCellRange.h"
#include "platform/base/WinTypes.h"

class GridSelection {
public:
    bool IsEmpty() const { return m_cells.empty(); }
    void Add(GridCellId cell) { m_cells[Key(cell)] = cell; }
    void Remove(GridCellId cell) { m_cells.erase(Key(cell)); }
    void Clear() { m_cells.clear(); }
    // The block around the selected cells; {rows, columns, -1, -1} when
    // none is.
    GridCellRange Bounds(int rowCount, int columnCount) const;
    // fn(cell) for every selected cell.
    template <class Fn>
    void ForEach(Fn fn) const {
        for (const auto& [key, cell] : m_cells) fn(cell);
    }
    // Forgets the cells outside the range, calling fn(cell) for each.
    template <class Fn>
    void RemoveOutside(const GridCellRange& range, Fn fn) {
        for (auto it = m_cells.begin(); it != m_cells.end();) {
            const GridCellId cell = it->second;
            if (Contains(range, cell)) {
                ++it;
                continue;
            }
            it = m_cells.erase(it);
            fn(cell);
        }
    }

    // The selection before a Ctrl press.
    void KeepAsPrevious() { m_previous = m_cells; }
    void ForgetPrevious() { m_previous.clear(); }
    template <class Fn>
    void ForEachPrevious(Fn fn) const {
        for (const auto& [key, cell] : m_previous) fn(cell);
    }

private:
    static DWORD Key(GridCellId cell) {
        return (static_cast<DWORD>(cell.column) << 16) | (static_cast<DWORD>(cell.row) & 0xFFFF);
    }
    static bool Contains(const GridCellRange& range, GridCellId cell) {
        return cell.row >= range.minRow && cell.row <= range.maxRow && cell.column >= range.minColumn &&
               cell.column <= range.maxColumn;
    }

    std::map<DWORD, GridCellId> m_cells;
    std::map<DWORD, GridCellId> m_previous;
};
