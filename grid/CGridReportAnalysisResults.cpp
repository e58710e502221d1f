// The analysis grid's results: the job's messages, the cells of each
// computed stock, their display and the local sorts.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "comm/BlockEdits.h"
#include "comm/CStockInfo.h"
#include "comm/FieldIds.h"
#include "comm/FixedText.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketCategoryNames.h"
#include "foundation/ValueText.h"
#include "formula/CSelectCondition.h"
#include "formula/CalcJobContext.h"
#include "formula/CalcJobRecords.h"
#include "formula/FormulaMarkers.h"
#include "formula/ResultColumnSet.h"
#include "formula/ViewParamBlock.h"
#include "frame/CompileDataState.h"
#include "grid/AnalysisReportCodes.h"
#include "grid/CGridReportAnalysisBase.h"
#include "grid/ReportRowStocks.h"
#include "grid/ColumnDefApi.h"
#include "grid/ReportColumn.h"
#include "grid/StableValueOrder.h"
#include "platform/afx/CWaitCursor.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "widgets/CDlgProgress.h"
#include "platform/win/WindowApi.h"

namespace {

constexpr WPARAM kRestart = 12;
// The kinds of range choice: TakeRangeChoice masks these bits out of the choice's second word and
// refuses a choice that carries none of the three.
constexpr DWORD kMarketChoice = 0x100;
constexpr DWORD kBlockChoice = 0x200;
constexpr DWORD kListChoice = 0x300;
constexpr int kBothExchanges = 0x40;
// MakeValueCell refuses exactly this number, so such a value gets no cell instead of being shown
// as a figure.
constexpr double kNoValue = 2147483647.0;
// The job ends within a few of its items once asked to stop.
constexpr int kJobEndSteps = 250;
// Milliseconds slept per step: 250 steps of 20 make one round of WaitForJobEnd last about five
// seconds.
constexpr DWORD kJobEndStep = 20;
// BuildKindCache looks the amount field up by this title; AddResultRow then scales that field's
// values by the stock's price unit.
constexpr char kAmountTitle[] = "成交额";
// The text sort keys are 64-byte records ending in a zero.
constexpr std::size_t kSortKeyBytes = 63;

// The unit steps of the cell texts: from the limit on, the value is shown
// in the unit; the reference price (thousandths) is divided alike.
struct UnitStep {
    double limit;
    const char* unit;
    double multiplier;
    // Turns a reference in thousandths into hundredths of the unit: 1498000 / 10000 is 149 beside
    // a price of 1500 shown as 1.50千, both in the same scale.
    int referenceDivisor;
};
// Keep the limits descending, since StepOf takes the first one reached. The closing limit of 0
// catches the small values.
constexpr UnitStep kUnitSteps[] = {
    {100000000.0, "亿", 100000000.0, 1000000000},
    {10000.0, "万", 10000.0, 100000},
    {1000.0, "千", 1000.0, 10000},
    {0.0, "", 1.0, 10},
};

const UnitStep& StepOf(double value) {
    for (const UnitStep& step : kUnitSteps) {
        if (std::fabs(value) >= step.limit) return step;
    }
    // Reached only by a NaN, for which the comparison with each limit, even with 0, is false.
    return kUnitSteps[std::size(kUnitSteps) - 1];
}

// At most limit bytes of the text, never half a character.
// The value of a text cell of the time field: the number before ":".
double TimeCellValue(const CString& text) { return std::atof(text.Left(std::max(text.Find(':'), 0)).GetString()); }

}  // namespace

// Fills a number cell with two figures: given, the untouched input that FormatCell formats, and
// value, the input brought to shown precision, which sorting and GetResultValue use. For kNoValue
// it returns false and leaves the cell as it was.
bool CGridReportAnalysisBase::MakeValueCell(double value, int kind, int referencePrice, ValueCell& cell) {
    if (value == kNoValue) return false;
    cell.flag = 0;
    cell.kind = static_cast<std::uint8_t>(kind);
    cell.reference = referencePrice;
    cell.given = value;
    cell.text.Empty();
    if (kind == kKindInteger || kind == kKindDate) {
        cell.value = static_cast<int>(value);
        return true;
    }
    const UnitStep& step = StepOf(value);
    const double scaled = value / step.multiplier;
    // These kinds cut to two decimals of the unit, as FormatCell does; the others round. 12360 is
    // 1.236万: cut it gives 1.23 and a value of 12300, rounded 1.24 and 12400. Values that look
    // equal in the grid thus also sort as equal.
    if (kind == kKindPrice || kind == kKindSigned) {
        cell.value = static_cast<int>(scaled * 100) / 100.0 * step.multiplier;
        return true;
    }
    // Two decimals, rounded as "%.2f" rounds them (ties to even).
    cell.value = std::nearbyint(scaled * 100) / 100.0 * step.multiplier;
    return true;
}

// Makes a text cell from a number text and its unit, shown exactly as passed in. With flag 0 the
// cell also gets a sortable value: "1.23" with "万" becomes 12300.
CGridReportAnalysisBase::ValueCell CGridReportAnalysisBase::SavedCell(std::uint8_t flag, const CString& number,
                                                                    const CString& unit) {
    ValueCell cell;
    cell.flag = 1;
    cell.text = number + unit;
    // A cell marked as text has no number to parse, so it leaves here without a value computed
    // from it.
    if (flag != 0) return cell;
    double multiplier = 1.0;
    for (const UnitStep& step : kUnitSteps) {
        // A unit that matches no step leaves the multiplier at 1, and the number counts as it
        // stands.
        if (unit == step.unit) multiplier = step.multiplier;
    }
    cell.value = std::atof(number.GetString()) * multiplier;
    return cell;
}

// Works from the given value and not from the rounded one, and picks its step as MakeValueCell
// does, so text and sort value agree on the unit.
CGridReportAnalysisBase::CellText CGridReportAnalysisBase::FormatCell(const ValueCell& cell) {
    CellText text;
    if (cell.flag != 0) {
        // A text cell already contains its unit, so the unit part stays empty and TextOf does not
        // append it twice.
        text.number = cell.text;
        return text;
    }
    if (cell.kind == kKindInteger) {
        text.number = FormatIntText(static_cast<int>(cell.given), 0, 1, 0, 0);
        return text;
    }
    if (cell.kind == kKindDate) {
        // The date is packed as year, month and day digits: 20240315 splits into 2024, 03 and 15.
        const int date = static_cast<int>(cell.given);
        text.number.Format("%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
        return text;
    }
    const UnitStep& step = StepOf(cell.given);
    const double scaled = cell.given / step.multiplier;
    text.unit = step.unit;
    if (cell.kind == kKindPrice || cell.kind == kKindSigned) {
        // The cast cuts toward zero like the one in MakeValueCell; change both together, or the
        // order of the rows will no longer match their texts.
        const int hundredths = static_cast<int>(scaled * 100);
        const int reference = cell.kind == kKindPrice ? cell.reference / step.referenceDivisor : 0;
        text.number = FormatIntText(hundredths, reference, 100, 2, 0);
        return text;
    }
    text.number.Format("%.2f", scaled);
    return text;
}

// The pointer leads into m_results, so it goes stale once a new stock makes that vector reallocate
// or the results are cleared. Null means the stock has no results.
const CGridReportAnalysisBase::ResultRow* CGridReportAnalysisBase::FindResultRow(const CStockInfo* stock) const {
    const auto found = m_resultSlots.find(stock);
    return found != m_resultSlots.end() ? &m_results[static_cast<std::size_t>(found->second)] : nullptr;
}

// Gives the stock's slot, the index shared by m_results, m_slotStocks and the rows of m_values. A
// new stock takes the next slot and is appended to the grid's rows at the same time; a known one
// keeps its slot and adds no second row.
int CGridReportAnalysisBase::SlotFor(CStockInfo* stock) {
    const auto [entry, added] = m_resultSlots.try_emplace(stock, static_cast<int>(m_results.size()));
    if (added) {
        m_results.emplace_back();
        m_slotStocks.push_back(stock);
        // m_values is one flat table with m_valueFields.size() numbers per slot. Growing it at the
        // end leaves the earlier slots in place, because the width of a row is unchanged.
        m_values.resize(m_results.size() * m_valueFields.size(), 0.0);
        m_rowStocks.Append(stock);
        m_rowSlots.push_back(entry->second);
    }
    return entry->second;
}

// Finds the field's column in the flat value table, adding one if the field is new. Adding changes
// the row width, so an offset computed earlier is no longer valid afterwards.
std::size_t CGridReportAnalysisBase::ValueColumn(int field) {
    const auto found = std::find(m_valueFields.begin(), m_valueFields.end(), field);
    if (found != m_valueFields.end()) return static_cast<std::size_t>(found - m_valueFields.begin());
    // A new column: every slot's row grows by one value.
    const std::size_t stride = m_valueFields.size();
    // With three slots and two fields, six values become nine: slot 1 moves from offset 2 to 3 and
    // slot 2 from 4 to 6. The added value starts as 0 in each slot.
    std::vector<double> values(m_results.size() * (stride + 1), 0.0);
    for (std::size_t slot = 0; slot < m_results.size(); ++slot) {
        std::copy_n(m_values.begin() + static_cast<std::ptrdiff_t>(slot * stride), stride,
                    values.begin() + static_cast<std::ptrdiff_t>(slot * (stride + 1)));
    }
    // The table and the field list change together, since the list's size is the row width by
    // which the table is read.
    m_values = std::move(values);
    m_valueFields.push_back(field);
    return stride;
}

// --- "Compile Data".

LRESULT CGridReportAnalysisBase::OnCompileDataMessage(WPARAM wParam, LPARAM lParam) { return OnCompileData(wParam, lParam); }

// Builds the new range aside and stores it only at the end, so a refused choice leaves the earlier
// m_range in force.
bool CGridReportAnalysisBase::TakeRangeChoice(const ViewParamBlock& choice) {
    const DWORD kind = choice.secondWord & 0x0F00;
    std::vector<NameValuePair> range;
    if (kind == kMarketChoice) {
        const int type = choice.stockCode.marketType;
        if ((type & kBothExchanges) != 0) {
            // The low four bits are carried over to both markets: a type of 0x43 yields 0x1103 and
            // 0x1203.
            for (const int market : {0x1100 + (type & 0xF), 0x1200 + (type & 0xF)}) {
                range.push_back({analysis::MarketName(market), market});
            }
        } else {
            range.push_back({analysis::MarketName(type), type});
        }
    } else if (kind == kBlockChoice || kind == kListChoice) {
        const CString name = choice.GetText();
        if (name.IsEmpty()) return false;
        // A range given by name has no market number; -1 stands in its place.
        range.push_back({name, -1});
    } else {
        return false;
    }
    m_range = std::move(range);
    return true;
}

// Dispatches the run's messages and the range commands. A wParam equal to the grid's own address
// marks lParam as a range choice and is tested before the command codes. 0 is returned for unknown
// commands and for refused or missing input, 1 for most handled ones.
LRESULT CGridReportAnalysisBase::OnCompileData(WPARAM wParam, LPARAM lParam) {
    if (wParam == reinterpret_cast<WPARAM>(this)) {
        const auto* choice = reinterpret_cast<const ViewParamBlock*>(lParam);
        if (choice == nullptr || !TakeRangeChoice(*choice)) return 0;
        SetRange(m_range, false);
        Restart();
        return 1;
    }
    switch (wParam) {
    case analysis::kSetRange: {
        const auto* items = reinterpret_cast<const std::vector<NameValuePair>*>(lParam);
        if (items == nullptr) return 0;
        m_range = *items;
        m_rangeChosen = true;
        return 1;
    }
    case analysis::kSaveBlock: {
        const auto* name = reinterpret_cast<const char*>(lParam);
        // Taken from the rows as they stand, so the block receives the stocks in the order
        // currently sorted.
        std::vector<CStockInfo*> stocks = RowOrder();
        if (name != nullptr && !stocks.empty()) {
            BlockEditItem item;
            item.stocks = &stocks;
            ReadBlockDefinition(name, BlockEdit::AddStockList, item, nullptr, false);
        }
        return 1;
    }
    // Hands out the address of the member itself: the caller sees later changes of the range and
    // must not free it.
    case analysis::kAskRange: return reinterpret_cast<LRESULT>(&m_range);
    case kCalcItemDone:
        if (lParam != 0) TakeProgress(*reinterpret_cast<const CalcProgressRecord*>(lParam));
        return 1;
    case kCalcJobEnded: EndRun(); return 1;
    case kRestart: Restart(); return 1;
    case kCalcColumnsAdded:
        if (const auto* notice = reinterpret_cast<const ColumnNotice*>(lParam); notice != nullptr && notice->columns) {
            std::vector<std::pair<int, CString>> columns;
            for (const auto& column : notice->columns->Columns()) columns.emplace_back(column.id, column.name);
            ApplyColumnFormats(&columns);
        }
        return 1;
    default: return 0;
    }
}

// Updates the progress dialog, if one is open, and stores the row of a finished stock. It runs
// once per kCalcItemDone message that carries a record.
void CGridReportAnalysisBase::TakeProgress(const CalcProgressRecord& progress) {
    const CalcValueBlock* result = progress.value;
    m_progressTotal = progress.total;
    if (CDlgProgress* dialog = GetCompileDataState().jobProgress; dialog != nullptr && ::IsWindow(dialog->m_hWnd)) {
        // The record counts from 0: the stock just finished is one more done.
        const int done = progress.index + 1;
        // A record without a result still names its stock here, so the dialog can show it although
        // no row will follow.
        const CStockInfo* stock = result != nullptr ? result->stock : progress.stock;
        CString text;
        if (stock != nullptr) {
            text.Format("进行中: %i / %i %s", done, progress.total, CString(stock->NameView()).GetString());
        } else {
            text.Format("进行中: %i / %i", done, progress.total);
        }
        dialog->m_status.SetWindowText(text);
        // With index 4 and a total of 10 the bar stands at 0.5. The test avoids a division by
        // zero, and the clamp holds the bar within 0 to 1 should the index run past the total.
        dialog->SetPos(progress.total > 0 ? std::clamp(static_cast<float>(done) / progress.total, 0.0f, 1.0f) : 0.0f);
    }
    if (result != nullptr) AddResultRow(progress);
}

// Closes a run. The sort comes before ClearRunning because an override of that may save the rows
// as a block, and the block takes them in row order.
void CGridReportAnalysisBase::EndRun() {
    RelayoutGrid();
    // Bound by reference so that the assignment below clears the shared pointer itself;
    // TakeProgress then no longer finds a dialog.
    if (CDlgProgress*& dialog = GetCompileDataState().jobProgress; dialog != nullptr) {
        if (::IsWindow(dialog->m_hWnd)) dialog->DestroyWindow();
        dialog = nullptr;
    }
    ClearIndicatorText();
    SortByLastColumn();
    ClearRunning();
}

// Waits one round for the job to become idle or to turn to another window. The peek removes
// nothing from the queue but lets messages sent from other threads be delivered; without it a job
// blocked in a send to this window could not finish while this thread waits.
bool CGridReportAnalysisBase::WaitForJobEnd() {
    CalcJobContext& job = GetCalcJobContext();
    for (int step = 0; step < kJobEndSteps; ++step) {
        if (job.state.load() == CalcJobContext::kIdle || job.target != m_hWnd) return true;
        // Serves the job's sends while it winds down.
        MSG message;
        ::PeekMessage(&message, HWND(), 0, 0, PM_NOREMOVE);
        ::Sleep(kJobEndStep);
    }
    // One more look after the last sleep, for a job that ended during it.
    return job.state.load() == CalcJobContext::kIdle;
}

// Ends a job that reports to this grid and returns only when it is idle or has another target. A
// job belonging to another window is left running.
void CGridReportAnalysisBase::StopJobAndWait() {
    CalcJobContext& job = GetCalcJobContext();
    if (job.target == m_hWnd) {
        int running = CalcJobContext::kRunning;
        // Only a running job is switched to stopping. A job that has become idle in the meantime,
        // or was already asked to stop, keeps its state.
        job.state.compare_exchange_strong(running, CalcJobContext::kStopRequested);
        // A round that runs out is followed by another; the loop body is empty because the waiting
        // happens in the condition.
        while (!WaitForJobEnd()) {
        }
    }
    ClearRunning();
}

// --- Results.

namespace {

// Finds the field's cell or appends an empty one. The reference holds until the next cell is added
// to this row. Appending keeps the cells in order of arrival, on which the hint in RowCell relies
// for its speed.
CGridReportAnalysisBase::ValueCell& CellOf(CGridReportAnalysisBase::ResultRow& row, int field) {
    for (auto& [id, cell] : row) {
        if (id == field) return cell;
    }
    return row.emplace_back(field, CGridReportAnalysisBase::ValueCell()).second;
}

const CGridReportAnalysisBase::ValueCell* FindCell(const CGridReportAnalysisBase::ResultRow& row, int field) {
    for (const auto& [id, cell] : row) {
        if (id == field) return &cell;
    }
    return nullptr;
}

}  // namespace

// Stores the columns computed for one stock. Numbers and texts both go through PutCell, which
// replaces a field's earlier cell, so a stock reported again updates its row.
void CGridReportAnalysisBase::AddResultRow(const CalcProgressRecord& progress) {
    const CalcValueBlock* result = progress.value;
    if (result == nullptr || result->stock == nullptr) return;
    auto* stock = const_cast<CStockInfo*>(result->stock);
    if (m_results.empty()) {
        // The run's first stock: the rows start behind the header row.
        ResetRowStocks();
        m_rowSlots.clear();
        // A negative total would turn into a huge size when converted, hence the lower bound of 0.
        const auto expected = static_cast<std::size_t>(std::max(progress.total, 0));
        m_results.reserve(expected);
        m_slotStocks.reserve(expected);
        m_resultSlots.reserve(expected);
        m_rowSlots.reserve(expected);
    }
    const int slot = SlotFor(stock);
    // The slot is taken before this test, so a stock without columns still appears as a row.
    if (result->columns == nullptr) return;
    // This reference stays valid through the loop: PutCell may rebuild m_values but never adds to
    // m_results.
    ResultRow& row = m_results[static_cast<std::size_t>(slot)];
    if (row.empty()) row.reserve(m_shownColumns.size());
    for (const ResultColumnSet* set : *result->columns) {
        if (set == nullptr) continue;
        for (const ResultColumnSet::Column& column : set->Columns()) {
            double value = set->Number(column.id);
            if (IsFormulaValid(value)) {
                // Scaled before the cell is made, so that the unit step and the rounding are
                // chosen for the final amount.
                if (column.id == m_amountField) value *= GetPriceUnit(&stock->code);
                ValueCell cell;
                if (MakeValueCell(value, GetColumnKind(column.id), stock->referencePrice, cell)) {
                    PutCell(slot, column.id, std::move(cell));
                }
            }
            // The text is looked at after the number: where a column has both, the text cell
            // overwrites the number cell.
            CString text = set->Text(column.id);
            if (text.IsEmpty()) continue;
            ValueCell cell;
            cell.flag = 1;
            cell.value = column.id == kTimeField ? TimeCellValue(text) : 0.0;
            cell.text = std::move(text);
            PutCell(slot, column.id, std::move(cell));
        }
    }
}

void CGridReportAnalysisBase::PutCell(int slot, int field, ValueCell cell) {
    // Must come before the offset is computed, because a new field widens the table. With four
    // fields, column 1 of slot 3 then lies at 3 * 4 + 1 = 13.
    const std::size_t column = ValueColumn(field);
    m_values[static_cast<std::size_t>(slot) * m_valueFields.size() + column] = cell.value;
    CellOf(m_results[static_cast<std::size_t>(slot)], field) = std::move(cell);
}

// A stock without results gets a slot and a row of its own first.
void CGridReportAnalysisBase::SetResultCell(CStockInfo* stock, int field, ValueCell cell) {
    PutCell(SlotFor(stock), field, std::move(cell));
}

// Mode -1 drops the results; other modes keep them and touch only the rows. The containers cleared
// for -1 are indexed by the same slots and fields, so they have to go together.
void CGridReportAnalysisBase::ClearResults(bool clearRows, int mode) {
    if (mode == -1) {
        m_results.clear();
        m_slotStocks.clear();
        m_resultSlots.clear();
        m_values.clear();
        m_valueFields.clear();
    }
    if (clearRows) ResetRowStocks();
    // Dropped in either case. RowRefs finds the slots again through m_resultSlots when the rows
    // keep their stocks.
    m_rowSlots.clear();
}

namespace {

// Text cells stand for 0 but where they carry a number.
double ValueOf(const CGridReportAnalysisBase::ValueCell* cell) { return cell != nullptr ? cell->value : 0.0; }

CString TextOf(const CGridReportAnalysisBase::ValueCell* cell) {
    if (cell == nullptr) return CString();
    CGridReportAnalysisBase::CellText text = CGridReportAnalysisBase::FormatCell(*cell);
    return text.number + text.unit;
}

}  // namespace

// Returns the value at shown precision, not the raw input. A stock without results or without this
// field counts as 0.
double CGridReportAnalysisBase::GetResultValue(const CStockInfo* stock, int field) const {
    const ResultRow* row = FindResultRow(stock);
    return ValueOf(row != nullptr ? FindCell(*row, field) : nullptr);
}

// The first row that has a cell for the field decides for the whole column; without such a row the
// column counts as numeric.
bool CGridReportAnalysisBase::HoldsTexts(int field) const {
    for (const CStockInfo* stock : m_rowStocks.Stocks()) {
        const ResultRow* row = stock != nullptr ? FindResultRow(stock) : nullptr;
        const ValueCell* cell = row != nullptr ? FindCell(*row, field) : nullptr;
        if (cell != nullptr) return cell->flag != 0;
    }
    return false;
}

CString CGridReportAnalysisBase::GetResultText(const CStockInfo* stock, int field) const {
    const ResultRow* row = FindResultRow(stock);
    return TextOf(row != nullptr ? FindCell(*row, field) : nullptr);
}

// Pairs the stocks of the rows with their result slots, in row order. m_rowSlots serves as a cache
// that saves a map lookup per row; it is verified here and written back corrected.
std::vector<CGridReportAnalysisBase::RowRef> CGridReportAnalysisBase::RowRefs() {
    std::vector<RowRef> rows;
    rows.reserve(m_rowStocks.Stocks().size());
    std::size_t at = 0;
    for (CStockInfo* stock : m_rowStocks.Stocks()) {
        if (stock == nullptr) continue;
        // The index counts only rows with a stock, since empty entries are skipped and have no
        // place in m_rowSlots.
        int slot = at < m_rowSlots.size() ? m_rowSlots[at] : -1;
        // A cached slot is used only if it is in range and still belongs to this stock; otherwise
        // the map decides, and -1 means no results.
        if (slot < 0 || slot >= static_cast<int>(m_results.size()) || m_slotStocks[static_cast<std::size_t>(slot)] != stock) {
            const auto found = m_resultSlots.find(stock);
            slot = found != m_resultSlots.end() ? found->second : -1;
        }
        rows.push_back(RowRef{stock, slot});
        ++at;
    }
    m_rowSlots.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) m_rowSlots[i] = rows[i].slot;
    return rows;
}

// The caller keeps one hint for a pass over the rows with the same field. A wrong or outdated hint
// costs a search but cannot return another field's cell, as the id is compared first.
const CGridReportAnalysisBase::ValueCell* CGridReportAnalysisBase::RowCell(const RowRef& row, int field,
                                                                          std::size_t& hint) const {
    if (row.slot < 0) return nullptr;
    const ResultRow& cells = m_results[static_cast<std::size_t>(row.slot)];
    // The rows of a run hold their cells in the same order: the place the
    // last row had it is tried first.
    if (hint < cells.size() && cells[hint].first == field) return &cells[hint].second;
    for (std::size_t at = 0; at < cells.size(); ++at) {
        if (cells[at].first != field) continue;
        hint = at;
        return &cells[at].second;
    }
    return nullptr;
}

void CGridReportAnalysisBase::RedrawPage(const PageEntry* page) {
    if (page == nullptr) return;
    // The page is painted once, with its cells written.
    const CellPaintHold hold(*this);
    CKxGridTable::RedrawPage(page);
    const int fixedRows = GetFixedRowCount();
    for (int row = fixedRows; row < GetRowCount(); ++row) {
        // The first row below the fixed ones shows the stock at page->first: with one fixed row
        // and a page starting at 20, grid row 3 shows entry 22.
        FillResultCells(GetRowStockAt(page->first + row - fixedRows), row);
    }
    ApplyColumnWidths();
    InvalidateGrid();
}

// Writes the columns without a value too, as empty text, so a row that now shows another stock
// keeps nothing of the previous one.
void CGridReportAnalysisBase::FillResultCells(const CStockInfo* stock, int row) {
    const ResultRow* cells = stock != nullptr ? FindResultRow(stock) : nullptr;
    for (int column = GetFixedColumnCount(); column < GetColumnCount(); ++column) {
        const GridItem* item = GetColumnItem(column);
        const CString text = item != nullptr && cells != nullptr ? TextOf(FindCell(*cells, item->fieldId)) : CString();
        SetCellText(row, column, text, kByIndex | kFitWidth, nullptr);
    }
}

// --- Columns.

int CGridReportAnalysisBase::FieldIdByTitle(const CString& title) const {
    // The titles of the shown items take precedence over those of m_columns. Case is ignored, and
    // -1 means that neither list has the title.
    for (const auto& item : m_columnItems) {
        if (item->text.CompareNoCase(title) == 0) return item->fieldId;
    }
    for (const auto& column : m_columns) {
        if (column->Title().CompareNoCase(title) == 0) return column->FieldId();
    }
    return -1;
}

// A cached kind wins. Otherwise a column whose title contains the name of a selected formula is
// signed, and the rest are plain numbers. The choice decides between cutting and rounding in
// MakeValueCell.
int CGridReportAnalysisBase::GetColumnKind(int field) const {
    if (const auto cached = m_kindCache.find(field); cached != m_kindCache.end()) return cached->second;
    CString title;
    for (const auto& [id, shown] : m_shownColumns) {
        if (id == field) title = shown;
    }
    for (const auto& formula : m_selected) {
        if (!title.IsEmpty() && title.Find(formula->formulaName) >= 0) return kKindSigned;
    }
    return kKindNumber;
}

// Has to run before results arrive: AddResultRow compares column ids with the amount field found
// here. Until a field is in the cache, GetColumnKind decides by its title.
void CGridReportAnalysisBase::BuildKindCache() {
    m_kindCache.clear();
    m_amountField = FieldIdByTitle(kAmountTitle);
}


// --- Sorting.

std::vector<CStockInfo*> CGridReportAnalysisBase::RowOrder() const {
    std::vector<CStockInfo*> stocks;
    for (CStockInfo* stock : m_rowStocks.Stocks()) {
        if (stock != nullptr) stocks.push_back(stock);
    }
    return stocks;
}

// Makes the given rows the grid's order and shows it. Both sort paths end here.
void CGridReportAnalysisBase::SetRowOrder(const std::vector<RowRef>& rows) {
    ResetRowStocks();
    // The header rows' entries, then the rows' stocks, in one allocation.
    ReportRowStocks::List stocks = m_rowStocks.Stocks();
    stocks.reserve(stocks.size() + rows.size());
    // Filled in step with the stocks, so that the next RowRefs finds the slots without lookups.
    m_rowSlots.clear();
    m_rowSlots.reserve(rows.size());
    for (const RowRef& row : rows) {
        stocks.push_back(row.stock);
        m_rowSlots.push_back(row.slot);
    }
    m_rowStocks.Assign(std::move(stocks));
    // A grid with pages repaints the current page only; one without pages fills its rows through
    // ResizeRows.
    if (const PageEntry* page = GetCurrentPageRange()) {
        RedrawPage(page);
    } else {
        ResizeRows(m_rowStocks.Count(), TRUE);
    }
    InvalidateGrid();
}

void CGridReportAnalysisBase::ResizeRows(int count, BOOL keep) {
    CKxGridTable::ResizeRows(count, keep);
    // A grid without pages shows row k's stock in row k; the cells are
    // painted once, with the grid.
    const CellPaintHold hold(*this);
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row) FillResultCells(GetRowStockAt(row), row);
    ApplyColumnWidths();
}

// Sorts by name, code or cell text. The keys are built once per row before sorting, so the
// comparisons do no formatting. A field of another kind without byCell gives empty keys and leaves
// the order as it was.
void CGridReportAnalysisBase::SortByText(int field, bool byCell) {
    // Keys as the 64-byte records held them, cut on a character boundary.
    std::size_t hint = 0;
    auto key = [&](const RowRef& row) {
        CString text = field == kNameField   ? CString(row.stock->NameView())
                       : field == kCodeField ? GetStockCodeText(&row.stock->code)
                       : byCell              ? TextOf(RowCell(row, field, hint))
                                             : CString();
        return CString(CutFixedText(std::string_view(text.GetString(), static_cast<std::size_t>(text.GetLength())), kSortKeyBytes));
    };
    std::vector<std::pair<RowRef, CString>> records;
    for (const RowRef& row : RowRefs()) records.emplace_back(row, key(row));
    // A sort order of 0 means descending, here as in SortByValue.
    const bool ascending = GetSortOrder() != 0;
    // Equal keys keep the order the rows came in.
    std::stable_sort(records.begin(), records.end(), [ascending](const auto& a, const auto& b) {
        // Compares bytes, not numbers or language order: "10" comes before "9".
        const int compared = std::string_view(a.second.GetString()).compare(b.second.GetString());
        // Both directions use a strict comparison. Negating the ascending one instead would make
        // equal keys count as ordered and break what stable_sort requires.
        return ascending ? compared < 0 : compared > 0;
    });
    std::vector<RowRef> rows;
    rows.reserve(records.size());
    for (const auto& record : records) rows.push_back(record.first);
    SetRowOrder(rows);
}

void CGridReportAnalysisBase::SortByField(int field) {
    if (m_results.empty() || field == kSerialField || field == kMineField) return;
    if (field == kNameField || field == kCodeField) {
        SortByText(field, false);
        return;
    }
    // No entry, or an entry of -1, means that the field has no flags. The tested bit makes the
    // sort go by magnitude, so that -5 ranks above 3 in descending order.
    const int* flags = GetColumnFlags(static_cast<WORD>(field));
    SortByValue(field, flags != nullptr && *flags != -1 && (*flags & 0x800000) != 0);
}

// Sorts by the flat value table, without searching the cells of each row.
void CGridReportAnalysisBase::SortByValue(int field, bool absolute) {
    const std::vector<RowRef> rows = RowRefs();
    // Read together with the column below; neither may be kept across a call that adds a field.
    const std::size_t stride = m_valueFields.size();
    const auto found = std::find(m_valueFields.begin(), m_valueFields.end(), field);
    const auto column = static_cast<std::size_t>(found - m_valueFields.begin());
    // Each row's value, in row order.
    std::vector<double> keys;
    keys.reserve(rows.size());
    for (const RowRef& row : rows) {
        const double value =
            row.slot >= 0 && found != m_valueFields.end() ? m_values[static_cast<std::size_t>(row.slot) * stride + column] : 0.0;
        keys.push_back(absolute ? std::fabs(value) : value);
    }
    // Equal values keep the order the rows came in.
    std::vector<RowRef> sorted;
    sorted.reserve(keys.size());
    // The order comes back as places in the old rows: keys 3, 9, 5 in descending order give 1, 2,
    // 0.
    for (const int place : StableValueOrder(keys, GetSortOrder() != 0)) sorted.push_back(rows[static_cast<std::size_t>(place)]);
    SetRowOrder(sorted);
}

void CGridReportAnalysisBase::OnHeaderClick(GridCellId cell, int order) {
    const GridItem* item = GetColumnItem(cell.column);
    if (item == nullptr || item->fieldId == kSerialField || item->fieldId == kMineField) return;
    CWaitCursor wait;
    // Records column and direction first, because the sort reads the direction through
    // GetSortOrder.
    TakeHeaderOrder(cell.column, order);
    InvalidateGrid();
    SortByField(item->fieldId);
}

// The order a finished run starts with: the rightmost column, largest values first.
void CGridReportAnalysisBase::SortByLastColumn() {
    if (GetColumnCount() <= 0) return;
    SetSortColumn(GetColumnCount() - 1);
    SetSortOrder(0);
    if (const GridItem* item = GetColumnItem(GetSortColumn())) SortByField(item->fieldId);
}
