/*
 * Treats a table as a grid of rows and columns over the page's DOM. Each operation collects the
 * rows afresh, so indexes refer to the table as it stands at that call. Column work is handed to
 * the rows, which count columns by adding up spans. Deleting a row ends with a clean-up that
 * builds a map of where cells start and drops the columns in which none does.
 */
#include "info/htmledit/CHtmlTable.h"

#include "info/htmledit/CHtmlTableCell.h"
#include "info/htmledit/CHtmlTableRow.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/MessageBoxApi.h"

namespace {

// In the order of the kRules constants, which index it.
constexpr const char* kTableRules[] = {"all", "rows", "cols", "none"};
constexpr int kTableRulesCount = 4;

// Stands in for a missing attribute when reading; nothing is written to the page.
CString TableValueOr(CString value, LPCTSTR otherwise) { return value.IsEmpty() ? CString(otherwise) : value; }

}  // namespace

std::vector<CHtmlTableRow> CHtmlTable::Rows() const {
    std::vector<CHtmlTableRow> rows;
    if (!m_pDom) return rows;
    // Rows stand in the table or in its sections, never deeper (those are
    // rows of tables inside cells).
    for (const plat::HtmlElementId child : m_pDom->Children(m_id)) {
        const CString tag = m_pDom->TagName(child);
        if (tag == "TR") {
            rows.emplace_back(Relative(child));
        } else if (tag == "TBODY" || tag == "THEAD" || tag == "TFOOT") {
            for (const plat::HtmlElementId row : m_pDom->Children(child)) {
                if (m_pDom->TagName(row) == "TR") rows.emplace_back(Relative(row));
            }
        }
    }
    return rows;
}

int CHtmlTable::GetRowCount() const { return static_cast<int>(Rows().size()); }

// Adds the spans of the first row: cells spanning 2 and 1 give 3. A TH counts in GetCellCount but
// makes an invalid cell, so the sum stops there.
int CHtmlTable::GetColumnCount() const {
    const CHtmlTableRow first = GetRow(0);
    int width = 0;
    for (int i = 0, count = first.GetCellCount(); i < count; ++i) {
        const CHtmlTableCell cell = first.GetCell(i);
        if (!cell.IsValid()) break;
        width += cell.GetColSpan();
    }
    return width;
}

CHtmlTableRow CHtmlTable::GetRow(int index) const {
    const std::vector<CHtmlTableRow> rows = Rows();
    return index >= 0 && index < static_cast<int>(rows.size()) ? rows[index] : CHtmlTableRow();
}

CHtmlTableCell CHtmlTable::GetCell(int row, int col, BOOL spanning) const {
    const CHtmlTableRow found = GetRow(row);
    return found.IsValid() ? found.GetCellAtColumn(col, spanning) : CHtmlTableCell();
}

// An index outside the rows, negative ones included, appends the row.
CHtmlTableRow CHtmlTable::InsertRow(int index, int cellCount) const {
    if (cellCount < 0) cellCount = GetColumnCount();
    const std::vector<CHtmlTableRow> rows = Rows();
    plat::HtmlElementId id = 0;
    if (index >= 0 && index < static_cast<int>(rows.size())) {
        // The new row joins the section of the row it precedes, which may be a THEAD or TFOOT
        // rather than the table itself.
        id = m_pDom->CreateElement(m_pDom->Parent(rows[index].GetId()), "tr", rows[index].GetId());
    } else if (!rows.empty()) {
        id = m_pDom->CreateElement(m_pDom->Parent(rows.back().GetId()), "tr");
    } else if (m_pDom) {
        // A table without rows first gets a TBODY to hold the new one.
        id = m_pDom->CreateElement(m_pDom->CreateElement(m_id, "tbody"), "tr");
    }
    const CHtmlTableRow row(Relative(id));
    // Inserting at the front each time is harmless, as the new cells are all alike.
    for (int i = 0; row.IsValid() && i < cellCount; ++i) row.InsertCell(0);
    return row;
}

BOOL CHtmlTable::InsertColumn(int col) const {
    BOOL all = TRUE;
    // The row's call comes before && so that every row is widened even after one has failed.
    for (const CHtmlTableRow& row : Rows()) all = row.InsertCellAtColumn(col).IsValid() && all;
    return all;
}

void CHtmlTable::DeleteRow(int index) const {
    GetRow(index).RemoveNode(TRUE);
    if (GetRowCount() > 0) {
        // The deleted row may have held the only cell starting in some column. With rows of spans
        // 1,1 and 2, deleting the first leaves a lone cell of span 2, which narrows to 1.
        RemoveSpanOnlyColumns();
    } else {
        RemoveNode(TRUE);
    }
}

BOOL CHtmlTable::DeleteColumn(int col) const {
    BOOL all = TRUE;
    for (const CHtmlTableRow& row : Rows()) all = row.DeleteColumn(col) && all;
    return all;
}

void CHtmlTable::ShowMapError(LPCTSTR text) const {
    CWnd* parent = AfxGetMainWnd();
    ::MessageBox(parent ? parent->GetSafeHwnd() : HWND(), text, "Error", MB_OK | MB_ICONERROR);
}

// The first row sets the width that all others must match. The map is stored row by row, column c
// of row r at r * cols + c; a row with spans 2 and 1 becomes 2, 0, 1. The output arguments change
// only on success, and an empty table fails without a message.
BOOL CHtmlTable::BuildCellMap(int& rows, int& cols, std::vector<int>& map) const {
    const std::vector<CHtmlTableRow> all = Rows();
    const int rowCount = static_cast<int>(all.size());
    const int colCount = GetColumnCount();
    if (rowCount == 0 || colCount == 0) return FALSE;
    std::vector<int> cells(static_cast<std::size_t>(rowCount) * colCount, 0);
    for (int r = 0; r < rowCount; ++r) {
        int start = 0;
        for (int i = 0, count = all[r].GetCellCount(); i < count; ++i) {
            const CHtmlTableCell cell = all[r].GetCell(i);
            if (!cell.IsValid()) break;
            if (cell.GetRowSpan() >= 2) {
                ShowMapError("Cells which span over multiple rows are NOT supported !");
                return FALSE;
            }
            const int span = cell.GetColSpan();
            // A row wider than the first must not write past its part of the map; the width check
            // below then rejects it.
            if (start < colCount) cells[static_cast<std::size_t>(r) * colCount + start] = span;
            start += span;
        }
        if (start != colCount) {
            ShowMapError("All rows must contain the same amount of columns!");
            return FALSE;
        }
    }
    rows = rowCount;
    cols = colCount;
    map = std::move(cells);
    return TRUE;
}

void CHtmlTable::RemoveSpanOnlyColumns() const {
    int rows = 0;
    int cols = 0;
    std::vector<int> map;
    if (!BuildCellMap(rows, cols, map)) return;
    // Goes from right to left because deleting a column renumbers those after it, while the map is
    // not rebuilt. In such a column each row has a cell reaching over from the left, so the
    // deletion narrows cells and removes none.
    for (int c = cols - 1; c >= 0; --c) {
        bool starts = false;
        for (int r = 0; r < rows && !starts; ++r) starts = map[static_cast<std::size_t>(r) * cols + c] != 0;
        if (!starts) DeleteColumn(c);
    }
}

// FALSE outside a table; otherwise the result tells only of the final style write, not of the
// attributes. That write goes straight to the DOM because CHtmlStyle does not carry
// border-collapse.
BOOL CHtmlTable::Normalize(const CHtmlElement& element) {
    const CHtmlTable table(element.FindAncestor("TABLE"));
    if (!table.IsValid()) return FALSE;
    table.SetRules(kRulesAll);
    table.SetBgColor("#FFFFFF");
    table.SetBorderColor("#000000");
    table.SetCellSpacing("1");
    table.SetCellPadding("1");
    table.SetBorder("1");
    // Through the style, so that no other attribute of the start tag is
    // touched.
    return table.GetDom()->SetStyleProperty(table.GetId(), "border-collapse", "collapse");
}

BOOL CHtmlTable::SetRules(int rules) const {
    // A number out of range is written as "all".
    return SetAttribute("rules", kTableRules[rules >= 0 && rules < kTableRulesCount ? rules : kRulesAll]);
}

int CHtmlTable::GetRules() const {
    const CString rules = GetAttribute("rules");
    // Starts after "all", since a missing or unknown value ends as kRulesAll too.
    for (int n = kRulesRows; n < kTableRulesCount; ++n) {
        if (rules.CompareNoCase(kTableRules[n]) == 0) return n;
    }
    return kRulesAll;
}

CString CHtmlTable::GetBorderColor() const {
    CString color = GetAttribute("borderColor");
    color.MakeUpper();
    return color;
}

CString CHtmlTable::GetCellSpacing() const { return TableValueOr(GetAttribute("cellSpacing"), "2"); }

CString CHtmlTable::GetCellPadding() const { return TableValueOr(GetAttribute("cellPadding"), "1"); }

CString CHtmlTable::GetBorder() const { return TableValueOr(GetAttribute("border"), "0"); }
