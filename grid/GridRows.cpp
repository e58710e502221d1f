/*
 * Holds the rows and turns text writes into change notices. SetText finds its cell through Cell,
 * records the position in m_changed and, with no update open, flushes at once through Notify;
 * otherwise EndUpdate flushes when the count returns to zero.
 */
#include "grid/GridRows.h"

#include <utility>
#include <vector>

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

bool GridRows::SetText(int row, int column, const CString& text) {
    GridCell* cell = Cell(row, column);
    // Both texts must match to skip the write, so a cell whose text2 alone differs is still
    // written and told.
    if (cell == nullptr || (cell->text == text && cell->text2 == text)) return false;
    cell->text = text;
    cell->text2 = text;
    m_changed.emplace_back(row, column);
    if (m_updates == 0) Notify();
    return true;
}

void GridRows::EndUpdate() {
    if (--m_updates == 0) Notify();
}

void GridRows::Notify() {
    // Taken first: the client may write again while it is told.
    std::vector<std::pair<int, int>> changed;
    changed.swap(m_changed);
    // Without a client the taken changes are dropped, so one set later does not hear of them.
    if (m_client == nullptr) return;
    std::vector<int> columns;
    for (std::size_t k = 0; k < changed.size();) {
        const int row = changed[k].first;
        columns.clear();
        // Only neighbouring entries merge: writes to (2,0), (2,3), (5,1), (2,4) tell row 2 {0,3},
        // row 5 {1}, then row 2 {4}.
        for (; k < changed.size() && changed[k].first == row; ++k) columns.push_back(changed[k].second);
        m_client->CellsChanged(row, columns);
    }
}
