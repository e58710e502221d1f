#pragma once
// A row of a table of the edited page: its cells by index or by column
// (a cell covers as many columns as it spans), inserting and removing
// cells. TD elements are the cells; a TH ends every walk.

#include <vector>

#include "info/htmledit/CHtmlElement.h"
#include "info/htmledit/CHtmlTableCell.h"

class CHtmlTableRow : public CHtmlElement {
public:
    CHtmlTableRow() = default;
    explicit CHtmlTableRow(const CHtmlElement& element) : CHtmlElement(element) {}

    BOOL IsValid() const override { return GetTagName() == "TR"; }

    int GetCellCount() const;
    CHtmlTableCell GetCell(int index) const;
    // The cell starting at the column; with spanning, else the one that
    // covers it (the last cell for a column beyond the row).
    CHtmlTableCell GetCellAtColumn(int col, BOOL spanning) const;
    // A new cell holding an empty paragraph at the index (at the end for
    // an index beyond the row).
    CHtmlTableCell InsertCell(int index) const;
    // A new cell starting at the column; a cell that covers the column
    // spans one more instead.
    CHtmlTableCell InsertCellAtColumn(int col) const;
    // The cell starting at the column goes (and the table with the row's
    // last cell), a cell spanning it narrows; FALSE when none covers it.
    BOOL DeleteColumn(int col) const;

    // The content of every new cell.
    static constexpr const char* kNewCellHtml = "<P>&nbsp;</P>";
    // A row of that many new cells.
    static CString NewRowHtml(int cells);

private:
    // TD and TH elements.
    std::vector<CHtmlElement> Cells() const;
    // The TD elements a walk passes: up to the first TH.
    std::vector<CHtmlTableCell> WalkedCells() const;
    // At the end for an invalid element.
    CHtmlTableCell InsertCellBefore(const CHtmlElement& before) const;
};
