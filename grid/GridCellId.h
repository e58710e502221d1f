#pragma once
// A cell of a grid by row and column; (-1, -1) names none.

struct GridCellId {
    int row = -1;
    int column = -1;

    bool IsSet() const { return row >= 0 && column >= 0; }
    bool operator==(const GridCellId&) const = default;
};
