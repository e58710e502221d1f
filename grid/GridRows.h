#pragma once
// The rows of a grid control's cells, which the control reads by index.
// Rows cut off by a shrink are kept apart until the control frees them, so
// a row or cell obtained before the cut stays valid meanwhile.

#include <memory>
#include <vector>

#include "grid/GridRow.h"

class GridRows {
public:
    int Count() const { return static_cast<int>(m_rows.size()); }
    // Null outside the rows.
    GridRow* Row(int row) const;
    // Null outside the rows or the row's cells.
    GridCell* Cell(int row, int column) const;

    // New rows come from makeRow(index); rows cut off wait in the pending
    // rows, which replace any that waited before.
    template <class Maker>
    void Resize(int count, Maker makeRow) {
        const int old = Count();
        if (count < old) {
            m_pending.clear();
            for (int row = count; row < old; ++row) m_pending.push_back(std::move(m_rows[static_cast<std::size_t>(row)]));
        }
        m_rows.resize(static_cast<std::size_t>(count));
        for (int row = old; row < count; ++row) m_rows[static_cast<std::size_t>(row)] = makeRow(row);
    }
    void FreePending() { m_pending.clear(); }
    // At position, or at the end for -1.
    void Insert(int position, std::unique_ptr<GridRow> row);
    void Erase(int row);
    void Swap(int a, int b);
    void Clear() { m_rows.clear(); }

private:
    std::vector<std::unique_ptr<GridRow>> m_rows;
    std::vector<std::unique_ptr<GridRow>> m_pending;
};
