#pragma once
// A block of grid cells, bounds included.

struct GridCellRange {
    int minRow = -1;
    int minColumn = -1;
    int maxRow = -1;
    int maxColumn = -1;

    bool operator==(const GridCellRange&) const = default;
};
