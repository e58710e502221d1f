/*
 * Finds, inserts and removes cells in one row, by index or by grid column. Index calls count TD
 * and TH elements alike, while column calls walk the TD elements up to the first TH and add up
 * their spans. The two numberings therefore differ as soon as a cell spans several columns. A
 * column that falls inside a wide cell changes that cell's span instead of the number of cells.
 */
#include "info/htmledit/CHtmlTableRow.h"

#include "info/htmledit/CHtmlTable.h"
#include "info/htmledit/CHtmlTableCell.h"

CString CHtmlTableRow::NewRowHtml(int cells) {
    CString row = "<TR>";
    for (int c = 0; c < cells; ++c) row += CString("<TD>") + kNewCellHtml + "</TD>";
    return row + "</TR>";
}

std::vector<CHtmlElement> CHtmlTableRow::Cells() const {
    std::vector<CHtmlElement> cells;
    for (const CHtmlElement& child : GetChildren()) {
        const CString tag = child.GetTagName();
        if (tag == "TD" || tag == "TH") cells.push_back(child);
    }
    return cells;
}

std::vector<CHtmlTableCell> CHtmlTableRow::WalkedCells() const {
    std::vector<CHtmlTableCell> cells;
    if (!m_pDom) return cells;
    for (const plat::HtmlElementId child : m_pDom->Children(m_id)) {
        const CString tag = m_pDom->TagName(child);
        if (tag == "TH") break;
        if (tag == "TD") cells.emplace_back(Relative(child));
    }
    return cells;
}

int CHtmlTableRow::GetCellCount() const { return static_cast<int>(Cells().size()); }

// The index of a TH gives a cell that is not valid, since only TD passes its check.
CHtmlTableCell CHtmlTableRow::GetCell(int index) const {
    const std::vector<CHtmlElement> cells = Cells();
    return index >= 0 && index < static_cast<int>(cells.size()) ? CHtmlTableCell(cells[index]) : CHtmlTableCell();
}

CHtmlTableCell CHtmlTableRow::GetCellAtColumn(int col, BOOL spanning) const {
    CHtmlTableCell last;
    int start = 0;
    for (const CHtmlTableCell& cell : WalkedCells()) {
        // The column was passed inside the previous cell. With spans 2 and 1, column 1 gives the
        // first cell when spanning is set, else an invalid one.
        if (start > col) break;
        if (start == col) return cell;
        last = cell;
        start += cell.GetColSpan();
    }
    return spanning ? last : CHtmlTableCell();
}

CHtmlTableCell CHtmlTableRow::InsertCell(int index) const {
    const std::vector<CHtmlElement> cells = Cells();
    return InsertCellBefore(index >= 0 && index < static_cast<int>(cells.size()) ? cells[index] : CHtmlElement());
}

CHtmlTableCell CHtmlTableRow::InsertCellBefore(const CHtmlElement& before) const {
    const CHtmlTableCell cell(Relative(m_pDom ? m_pDom->CreateElement(m_id, "td", before.GetId()) : 0));
    cell.SetInnerHtml(kNewCellHtml);
    return cell;
}

// With spans 2 and 1, column 1 widens the first cell to 3 and returns it, column 2 puts a new cell
// before the second, and column 3 appends one.
CHtmlTableCell CHtmlTableRow::InsertCellAtColumn(int col) const {
    int start = 0;
    for (const CHtmlTableCell& cell : WalkedCells()) {
        const int span = cell.GetColSpan();
        if (start == col) return InsertCellBefore(cell);
        if (col > start && col < start + span) {
            cell.SetColSpan(span + 1);
            return cell;
        }
        start += span;
    }
    // Appending goes to the very end of the row, after any TH that stopped the walk.
    return InsertCell(-1);
}

BOOL CHtmlTableRow::DeleteColumn(int col) const {
    int start = 0;
    const std::vector<CHtmlTableCell> cells = WalkedCells();
    for (const CHtmlTableCell& cell : cells) {
        const int span = cell.GetColSpan();
        if (start == col && span == 1) {
            // Looked up before the removal, while the cell still has its ancestors.
            const CHtmlTable table = cell.GetParentTable();
            const BOOL removed = cell.RemoveNode(TRUE);
            // A remaining TH keeps the table, because GetCellCount counts it.
            if (removed && cells.size() == 1 && GetCellCount() == 0) table.RemoveNode(TRUE);
            return removed;
        }
        // A wide cell narrows even when the column is its first: spans 3 and 1 with column 0
        // become 2 and 1.
        if (span > 1 && col >= start && col < start + span) return cell.SetColSpan(span - 1);
        start += span;
    }
    return FALSE;
}
