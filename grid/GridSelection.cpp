/*
 * Widens a block over the selected cells in one pass.
 */
#include "grid/GridSelection.h"

#include <algorithm>

GridCellRange GridSelection::Bounds(int rowCount, int columnCount) const {
    // Starts inverted so the first cell sets every bound: (3,2) alone gives {3, 2, 3, 2}.
    GridCellRange range{rowCount, columnCount, -1, -1};
    for (const auto& [key, cell] : m_cells) {
        range.minRow = std::min(range.minRow, cell.row);
        range.minColumn = std::min(range.minColumn, cell.column);
        range.maxRow = std::max(range.maxRow, cell.row);
        range.maxColumn = std::max(range.maxColumn, cell.column);
    }
    return range;
}
