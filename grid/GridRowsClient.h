#pragma once
// What a grid's rows (GridRows) tell when cells of a row were written:
// the grid control redraws those cells and the row's fixed cells.

#include <span>

class GridRowsClient {
public:
    // The columns of the row's cells whose texts changed, in the order
    // they were written.
    virtual void CellsChanged(int row, std::span<const int> columns) = 0;

protected:
    ~GridRowsClient() = default;
};
