#pragma once
// A table of the edited page: rows and columns inserted and deleted as a
// grid in which no cell spans several rows and every row covers the same
// columns, the map of where cells start, and the table's look.

#include <vector>

#include "info/htmledit/CHtmlElement.h"

class CHtmlTableCell;
class CHtmlTableRow;

class CHtmlTable : public CHtmlElement {
public:
    CHtmlTable() = default;
    explicit CHtmlTable(const CHtmlElement& element) : CHtmlElement(element) {}

    BOOL IsValid() const override { return GetTagName() == "TABLE"; }

    // The rules values SetRules takes and GetRules gives.
    static constexpr int kRulesAll = 0;
    static constexpr int kRulesRows = 1;
    static constexpr int kRulesCols = 2;
    static constexpr int kRulesNone = 3;

    int GetRowCount() const;
    // The width of the first row; 0 without rows.
    int GetColumnCount() const;
    CHtmlTableRow GetRow(int index) const;
    CHtmlTableCell GetCell(int row, int col, BOOL spanning) const;
    // A row of cellCount new cells (the column count when below 0) at the
    // index.
    CHtmlTableRow InsertRow(int index, int cellCount) const;
    BOOL InsertColumn(int col) const;
    // The last row takes the table with it.
    void DeleteRow(int index) const;
    BOOL DeleteColumn(int col) const;

    // Where cells start: rows x columns spans, 0 under a spanning cell.
    // FALSE (after a message for a row span or rows of unequal width)
    // when the table is no such grid.
    BOOL BuildCellMap(int& rows, int& cols, std::vector<int>& map) const;
    // Deletes the columns in which no cell starts.
    void RemoveSpanOnlyColumns() const;
    // The standard look of the table the element is in.
    static BOOL Normalize(const CHtmlElement& element);

    BOOL SetRules(int rules) const;
    int GetRules() const;
    BOOL SetBgColor(const CString& color) const { return SetAttribute("bgColor", color); }
    CString GetBgColor() const { return GetAttribute("bgColor"); }
    BOOL SetBorderColor(const CString& color) const { return SetAttribute("borderColor", color); }
    CString GetBorderColor() const;
    BOOL SetCellSpacing(const CString& spacing) const { return SetAttribute("cellSpacing", spacing); }
    CString GetCellSpacing() const;
    BOOL SetCellPadding(const CString& padding) const { return SetAttribute("cellPadding", padding); }
    CString GetCellPadding() const;
    BOOL SetBorder(const CString& border) const { return SetAttribute("border", border); }
    CString GetBorder() const;

private:
    std::vector<CHtmlTableRow> Rows() const;
    void ShowMapError(LPCTSTR text) const;
};
