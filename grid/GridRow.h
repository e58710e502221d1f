#pragma once
// One row of a grid: a cell for every column.

#include <memory>
#include <vector>

#include "grid/GridCell.h"

struct GridRow {
    std::vector<std::unique_ptr<GridCell>> cells;
};
