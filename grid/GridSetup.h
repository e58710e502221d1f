#pragma once
// What a grid table is set up with (CKxGridTable::SetupGrid): the parts
// to build, the counts and the column items.

#include <memory>
#include <vector>

#include "grid/GridItem.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct GridSetup {
    // Parts of the set-up, built in this order.
    static constexpr DWORD kColumns = 0x10000;
    static constexpr DWORD kRows = 0x20000;
    static constexpr DWORD kFixedCells = 0x40000;
    // Any of these bits asks for placeholder rows.
    static constexpr DWORD kPlaceholderRows = 0x80000 | 0x100000 | 0x200000 | 0x400000;

    // The usual layout record: the flags, the rows, one column, one fixed
    // row and three fixed columns.
    static GridSetup Layout(DWORD flags, int rows = 1) {
        GridSetup setup;
        setup.flags = flags;
        setup.rowCount = rows;
        setup.columnCount = 1;
        setup.fixedRowCount = 1;
        setup.fixedColumnCount = 3;
        return setup;
    }

    DWORD flags = 0;
    int rowCount = 0;
    int columnCount = 0;
    int fixedRowCount = 0;
    int fixedColumnCount = 0;
    // The table's column items; not owned.
    std::vector<std::unique_ptr<GridItem>>* items = nullptr;
    CString schemeName;
};
