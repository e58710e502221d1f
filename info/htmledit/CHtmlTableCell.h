#pragma once
// A cell of a table of the edited page: its place in the table, its
// colour, splitting it and merging it with its right neighbour.

#include "info/htmledit/CHtmlElement.h"

class CHtmlTable;
class CHtmlTableRow;

class CHtmlTableCell : public CHtmlElement {
public:
    CHtmlTableCell() = default;
    explicit CHtmlTableCell(const CHtmlElement& element) : CHtmlElement(element) {}

    BOOL IsValid() const override { return GetTagName() == "TD"; }

    // 1 when the cell sets no span.
    int GetColSpan() const;
    int GetRowSpan() const;
    BOOL SetColSpan(int span) const;
    BOOL SetBgColor(const CString& color) const { return SetAttribute("bgColor", color); }
    // The first column the cell covers: the spans of the cells before it.
    int GetColumnIndex() const;
    // The index of its row among the table's rows.
    int GetRowIndex() const;
    CHtmlTableRow GetParentRow() const;
    CHtmlTable GetParentTable() const;

    // A new cell after this one: a cell of span 1 widens the column in
    // the other rows, a wider one shares its span with the new cell.
    void Split() const;
    // The right neighbour's content joins this cell's, and its span;
    // FALSE when the next element is not a cell.
    BOOL MergeRight() const;
};
