// The table operations of the indicator interface: the indicator's lines
// as columns and their values as rows.
#include <algorithm>

#include "comm/CStockInfo.h"
#include "comm/MarketCategoryNames.h"
#include "comm/StockLookup.h"
#include "formula/CKxDataSource.h"
#include "formula/FormulaLineResult.h"
#include "grid/CKxGridTable.h"
#include "grid/ColumnDefApi.h"
#include "grid/GridSetup.h"
#include "grid/ReportFieldIds.h"
#include "platform/afx/CClientDC.h"
#include "platform/win/ScrollBarApi.h"

namespace {

// Turns an indicator's result lines into table columns and their values into rows.
// SetIndicatorColumns has to come first: it adds a column for each output line and notes the field
// ids in m_lineFields. ShowResults then takes the values a line at a time, and a call without a
// line marks the start or end of the run, the end laying out and showing the table. AppendLineRows
// finds a line's column again through m_lineFields, so the lines must keep their order in between.
constexpr int kIndicatorHeaderFlag = 0x1000;
constexpr int kFirstColumnDropped = 0x60000;
constexpr int kFirstColumnAdded = 0x80000;
constexpr int kStartWidthCap = 12;
// Placeholder rows for the values to come.
constexpr DWORD kLineRowsLayout = 0x200000;
// The page record of the pages that name their rows themselves.
constexpr std::uint32_t kOwnTextPageType = 162;
constexpr int kOwnTextPageId = 30789;

}  // namespace

// Keeps m_lineFields parallel to the lines: a line that is not for output still uses up an id and
// leaves -1. Of three lines with the second skipped, the entries are kFirstLineId, -1 and
// kFirstLineId + 2.
void CKxGridTable::SetIndicatorColumns(const std::vector<std::unique_ptr<FormulaLineResult>>& lines) {
    if (lines.empty()) {
        DeleteNonFixedRows();
        ClearRowStocks();
        SetupGrid(GridSetup::Layout(GridSetup::kColumns));
        return;
    }
    RemoveColumn(GetFixedColumnCount() - 1);
    m_lineFields.clear();
    int id = CGridIndicatorHelper::kFirstLineId;
    for (const auto& line : lines) {
        const int field = id++;
        if (line->TestStyle(CGridIndicatorHelper::kOutputLine) == 0) {
            m_lineFields.push_back(-1);
            continue;
        }
        m_lineFields.push_back(field);
        InsertFieldColumn(static_cast<WORD>(field), static_cast<int>(m_columnItems.size()));
        GridItem& item = *m_columnItems.back();
        item.text = line->name;
        // The column points at the colour inside the line's result, so that result has to outlive
        // the column.
        item.textColor = &line->lineStyle.colour;
        int flags = *item.mask | kIndicatorHeaderFlag;
        // Tied to the id of the very first line: when that line is skipped, no column gets these
        // flags.
        if (field == CGridIndicatorHelper::kFirstLineId) flags = (flags & ~kFirstColumnDropped) | kFirstColumnAdded;
        *item.mask = flags;
        if (ColumnDef* def = FindColumnDef(static_cast<WORD>(field))) {
            def->title = line->name;
            def->width = ColumnDef::ClampWidth(line->name.GetLength() + 1);
        }
        EnsureColumnWidth(static_cast<int>(m_columnItems.size()) - 1, line->name.GetLength());
    }
    SetColumnCount(static_cast<int>(m_columnItems.size()));
    SetupGrid(GridSetup::Layout(kLineRowsLayout, 0));
    SetFixedColumnCount(GetFixedColumnCount() + 1);
}

void CKxGridTable::ShowResults(int row, const FormulaLineResult* line, int index, int counter, int flags) {
    (void)row, (void)index, (void)counter;
    if (line != nullptr) {
        AppendLineRows(*line, flags);
        return;
    }
    if ((flags & (1 | CGridIndicatorHelper::kFirstItem)) != 0) {
        if (!IsWindowVisible()) ShowWindow(SW_HIDE);
    }
    // Row numbers and widths wait for the last item, as they depend on the rows added before it.
    // Flag 1 alone counts as first and last item at once.
    if ((flags & (1 | CGridIndicatorHelper::kLastItem)) != 0) {
        FillRowNumbers();
        ApplyColumnWidths();
        CClientDC dc(this);
        OnDraw(&dc);
        SetScrollPos32(SB_VERT, 0);
        UpdateScrollBars();
        ShowWindow(SW_SHOW);
    }
}

void CKxGridTable::AppendLineRows(const FormulaLineResult& line, int flags) {
    int lineIndex = -1;
    // The line is matched by address, so a copy of a result finds no column and adds no rows.
    for (std::size_t i = 0; i < IndicatorLines().size(); ++i) {
        if (IndicatorLines()[i].get() == &line) lineIndex = static_cast<int>(i);
    }
    const int field = lineIndex >= 0 && lineIndex < static_cast<int>(m_lineFields.size()) ? m_lineFields[lineIndex] : -1;
    const int column = field >= 0 ? FindColumnByField(static_cast<WORD>(field)) : -1;
    if (column < 0) return;
    const StockCode code = DataSource().StockRecord().code;
    // Without the run flag, or for an unknown code, the rows hold the value alone and add no row
    // stock.
    CStockInfo* stock = (flags & CGridIndicatorHelper::kRunItem) != 0 ? FindStockByCode(&code, FALSE) : nullptr;
    const auto remembered = m_lineWidths.find(column);
    // The width only grows from its start: a column 20 wide starts at 12, and a longest text of 14
    // makes it 15.
    int width = remembered != m_lineWidths.end() ? remembered->second : std::min(GetColumnWidth(column), kStartWidthCap);
    const int codeColumn = FindColumnByField(kFieldCode);
    const int nameColumn = FindColumnByField(kFieldName);
    const bool ownText = m_report.pageWord == kOwnTextPageType && m_report.secondWord == kOwnTextPageId;
    for (int i = 0; i < line.Count(); ++i) {
        const int row = InsertRow(nullptr);
        if (row < 0) break;
        const CString text = line.FormatValue(FormulaValue(line.values[i]));
        SetItemText(row, column, text);
        width = std::max(width, text.GetLength() + 1);
        if (stock == nullptr) continue;
        SetItemText(row, codeColumn, GetStockCodeText(&stock->code));
        SetItemText(row, nameColumn, ownText ? m_report.GetText() : CString(stock->NameView()));
        AppendRowStock(stock);
    }
    // Remembered by column, so the next call for it goes on from this width instead of the cap.
    m_lineWidths[column] = width;
    SetColumnCharWidth(column, width, 0, TRUE);
}
