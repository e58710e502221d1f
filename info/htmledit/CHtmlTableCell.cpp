/*
 * Works out a cell's row and column from its neighbours and ancestors, and splits or merges cells
 * while keeping every row equally wide. Positions are not stored but counted from the current
 * page, so they must be read before the row is changed.
 */
#include "info/htmledit/CHtmlTableCell.h"

#include <algorithm>
#include <cstdlib>

#include "info/htmledit/CHtmlTable.h"
#include "info/htmledit/CHtmlTableRow.h"
#include "info/htmledit/HtmlEditText.h"

namespace {

constexpr char kCellNbsp[] = "&nbsp;";

// Spans are bounded as browsers bound them, so a page's "colspan=2147483647"
// cannot make an insert build that many cells.
constexpr long kMostColumns = 1000;
constexpr long kMostRows = 65534;

// Text that gives no positive number counts as 1, and larger numbers are cut to the limit: "0"
// gives 1, and "5000" with a limit of 1000 gives 1000.
int CellSpanValue(const CString& text, long most) {
    const long span = std::strtol(text, nullptr, 10);
    return span > 0 ? static_cast<int>(std::min(span, most)) : 1;
}

}  // namespace

int CHtmlTableCell::GetColSpan() const { return CellSpanValue(GetAttribute("colSpan"), kMostColumns); }

int CHtmlTableCell::GetRowSpan() const { return CellSpanValue(GetAttribute("rowSpan"), kMostRows); }

BOOL CHtmlTableCell::SetColSpan(int span) const {
    // A span of 1 is kept as no attribute at all; having none to remove also counts as success.
    if (span <= 1) return RemoveAttribute("colSpan") || GetAttribute("colSpan").IsEmpty();
    CString text;
    text.Format("%d", span);
    return SetAttribute("colSpan", text);
}

int CHtmlTableCell::GetColumnIndex() const {
    int column = 0;
    // Walks back over the siblings and stops at the first that is not a TD.
    for (CHtmlTableCell cell(GetPreviousElement()); cell.IsValid(); cell = CHtmlTableCell(cell.GetPreviousElement())) {
        column += cell.GetColSpan();
    }
    return column;
}

int CHtmlTableCell::GetRowIndex() const {
    const CHtmlTableRow row = GetParentRow();
    const CHtmlTable table = GetParentTable();
    for (int i = 0, count = table.GetRowCount(); i < count; ++i) {
        if (table.GetRow(i) == row) return i;
    }
    // Not found among the table's rows.
    return -1;
}

CHtmlTableRow CHtmlTableCell::GetParentRow() const { return CHtmlTableRow(FindAncestor("TR")); }

CHtmlTable CHtmlTableCell::GetParentTable() const { return CHtmlTable(FindAncestor("TABLE")); }

void CHtmlTableCell::Split() const {
    const int row = GetRowIndex();
    const int col = GetColumnIndex();
    const int span = GetColSpan();
    const CHtmlTableCell added = GetParentRow().InsertCellAtColumn(col + span);
    // The row has grown by one column, so in each other row the cell covering this column widens
    // by one.
    if (span == 1) {
        const CHtmlTable table = GetParentTable();
        for (int i = 0, count = table.GetRowCount(); i < count; ++i) {
            if (i == row) continue;
            const CHtmlTableCell other = table.GetCell(i, col, TRUE);
            if (other.IsValid()) other.SetColSpan(other.GetColSpan() + 1);
        }
        return;
    }
    // The two cells share the old width, the odd column going to the new one: span 3 becomes 1 and
    // 2.
    SetColSpan(span / 2);
    added.SetColSpan(span - span / 2);
}

BOOL CHtmlTableCell::MergeRight() const {
    const CHtmlTableCell right(GetNextElement());
    if (!right.IsValid()) return FALSE;
    const CString a = RemoveAffix(StripOuterTag(GetInnerHtml(), "P"), kCellNbsp, TRUE);
    const CString b = RemoveAffix(StripOuterTag(right.GetInnerHtml(), "P"), kCellNbsp, FALSE);
    SetParagraphText(a + kCellNbsp + b);
    // The neighbour's span must be added before it is removed, or the row would become narrower
    // than the others.
    SetColSpan(GetColSpan() + right.GetColSpan());
    right.RemoveNode(TRUE);
    // Where no row has a cell starting in the swallowed column, it goes: in a one-row table, two
    // merged cells of span 1 end as one of span 1.
    GetParentTable().RemoveSpanOnlyColumns();
    return TRUE;
}
