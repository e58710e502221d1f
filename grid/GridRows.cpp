#include "grid/GridRows.h"

#include <utility>

GridRow* GridRows::Row(int row) const {
    return row < 0 || row >= Count() ? nullptr : m_rows[static_cast<std::size_t>(row)].get();
}

GridCell* GridRows::Cell(int row, int column) const {
    const GridRow* cells = Row(row);
    if (cells == nullptr || column < 0 || column >= static_cast<int>(cells->cells.size())) return nullptr;
    return cells->cells[static_cast<std::size_t>(column)].get();
}

void GridRows::Insert(int position, std::unique_ptr<GridRow> row) {
    if (position < 0 || position > Count()) {
        m_rows.push_back(std::move(row));
    } else {
        m_rows.insert(m_rows.begin() + position, std::move(row));
    }
}

void GridRows::Erase(int row) {
    if (row >= 0 && row < Count()) m_rows.erase(m_rows.begin() + row);
}

void GridRows::Swap(int a, int b) { std::swap(m_rows[static_cast<std::size_t>(a)], m_rows[static_cast<std::size_t>(b)]); }
