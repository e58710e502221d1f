/*
 * Sets up a report of interval figures, each column a title tied to a formula, and sorts it by the
 * column a command stands for. OnCompileData is the entry: its lParam starts a job, re-runs it,
 * arranges the columns or carries a StageSortRecord. Each of these stores the command in
 * m_command, from which SortColumnTitle finds the column that SortByLastColumn brings to the
 * front. Columns are matched by their titles, so a title has to read the same in each table and
 * test.
 */
#include "grid/CGridPhaseReport.h"

#include <memory>

#include "foundation/ClassRoleApi.h"
#include "foundation/DateTime.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CSelectCondition.h"
#include "formula/CValue.h"
#include "formula/FormulaNameTables.h"
#include "grid/AnalysisFrameApi.h"
#include "grid/AnalysisReportCodes.h"
#include "grid/ColumnDefApi.h"
#include "grid/ReportColumn.h"
#include "grid/StageSortRecord.h"

IMPLEMENT_DYNCREATE(CGridPhaseReport, CGridReportAnalysisBase)
REGISTER_CLASS_ROLE(CGridPhaseReport, ClassRole::kPhaseReport);

namespace {

// Values of lParam in OnCompileData. Any other value is taken there as the address of a
// StageSortRecord.
constexpr LPARAM kStart = 0;
constexpr LPARAM kRerun = -1;
constexpr LPARAM kArrange = -2;
constexpr std::uint16_t kExactExRights = 0x0020;

struct IntervalColumn {
    const char* title;
    const char* formula;
    int kind;
};
constexpr IntervalColumn kIntervalColumns[] = {
    {"开盘价", "BetweenOpen", 1},          {"收盘价", "BetweenClose", 1},        {"最低价", "BetweenLow", 1},
    {"最高价", "BetweenHigh", 1},          {"成交量", "BetweenVol", 0},          {"成交额", "BetweenAmount", 0},
    {"涨跌(%)", "ZHANGDIEFUDU", 2},        {"换手(%)", "HUANSHOULV", 2},         {"震荡幅度(%)", "ZHENGDANGFUDU", 2},
    {"市场比例(%)", "BetweenShiChangBiLi", 0}, {"相对强度(%)", "QIANGDU", 2},   {"量比幅度", "LIANGBIFUDU", 2},
    // The dates read as dates, not as numbers in units of ten thousand.
    {"开始日期", "BETWEENBEGINDATE", CGridReportAnalysisBase::kKindDate},
    {"结束日期", "BETWEENENDDATE", CGridReportAnalysisBase::kKindDate},
};
// Indexed by the command's distance from kFirstCommand, so the order must follow the commands,
// with an entry for each one below kUserFormulaCommand.
constexpr const char* kSortTitles[] = {"涨跌(%)", "换手(%)", "量比幅度", "震荡幅度(%)"};

bool IsDateTitle(const CString& title) { return title == "开始日期" || title == "结束日期"; }

// The flags of a field's definition, else the default column flags with
// the extra bits.
int BorrowedFlags(WORD field, int extra) {
    const int* flags = GetColumnFlags(field);
    // A stored value of -1 counts as no definition.
    return flags != nullptr && *flags != -1 ? *flags : (DefaultCellMask | extra);
}

// "FORMULA.LINE" of the formula's first output line; empty without one.
CString FirstLineTitle(const CSelectCondition& formula) {
    // The upper-case name serves both as the lookup key and as the first half of the title:
    // formula "ma" with a first output line "MA1" gives "MA.MA1".
    CString name = formula.formulaName;
    name.MakeUpper();
    const CFormulaMap* table = GlobalFormulaNames().formulas;
    auto* entry = table != nullptr ? dynamic_cast<CValue*>(table->LookupFormula(name, formula.formulaKind)) : nullptr;
    CExpression* expression = entry != nullptr ? entry->GetCompiledExpression() : nullptr;
    if (expression == nullptr || expression->Variables() == nullptr) return CString();
    for (CObject* symbol : expression->Variables()->Order()) {
        auto* line = dynamic_cast<CValue*>(symbol);
        // Symbols that are no values or no output lines, such as helper variables, are passed
        // over.
        if (line == nullptr || line->TestFlags(CValue::kOutputLine) == 0) continue;
        CString title;
        title.Format("%s.%s", name.GetString(), expression->Variables()->KeyOf(symbol).GetString());
        return title;
    }
    return CString();
}

}  // namespace

CGridPhaseReport::CGridPhaseReport() {
    const std::int64_t end = DateToTime(m_params.first);
    // first holds the end of the span and second its beginning, as in ApplyStageSort. The
    // beginning becomes 0 if the end lies too early to subtract from.
    m_params.second = end > analysis::kThirtyDays ? GetDateOfTime(end - analysis::kThirtyDays) : 0;
}

void CGridPhaseReport::BuildColumns() {
    // Both lists are emptied first, so that building again does not double the columns.
    m_columns.clear();
    m_columnList.clear();
    for (const IntervalColumn& column : kIntervalColumns) AddColumn(column.title, column.formula, true);
}

void CGridPhaseReport::BuildKindCache() {
    CGridReportAnalysisBase::BuildKindCache();
    for (const auto& column : m_columns) {
        for (const IntervalColumn& known : kIntervalColumns) {
            // Runs after the base class so that these kinds win over its own. A column with a
            // negative field id has no place in the cache.
            if (column->Title() == known.title && column->FieldId() >= 0) m_kindCache[column->FieldId()] = known.kind;
        }
    }
}

int CGridPhaseReport::GetColumnFlagsByTitle(const CString& title) const {
    // The second argument counts only when the field has no flags of its own.
    if (title == "涨跌(%)") return BorrowedFlags(10057, 0x60800);
    if (title == "换手(%)") return BorrowedFlags(10122, 0x10100);
    if (title == "量比幅度") return BorrowedFlags(10060, 0x60100);
    if (title == "市场比例(%)" || title == "相对强度(%)") return 0x60100 | DefaultCellMask;
    if (IsDateTitle(title)) return 0x10100 | DefaultCellMask;
    return CGridReportAnalysisBase::GetColumnFlagsByTitle(title);
}

LRESULT CGridPhaseReport::OnCompileData(WPARAM wParam, LPARAM lParam) {
    // Commands outside the sort types belong to the base class and leave m_command untouched.
    if (wParam < kFirstCommand || wParam > kUserFormulaCommand) return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    switch (lParam) {
    case kStart:
        // The job started is the one of this sort type.
        m_command = static_cast<int>(wParam);
        SetRange(m_range, false);
        ShowTimeRange();
        ClearIndicatorText();
        // Of the stored flags only the ex-rights bit passes on: 0x0021 is handed out as 0x0020
        // joined with the job flags.
        return HandOutParams(static_cast<std::uint16_t>((m_params.flags & kExactExRights) | kJobFlags));
    case kRerun:
        // The menu names the sort type it re-runs.
        m_command = static_cast<int>(wParam);
        // m_command has to be set before this call, because Restart posts it.
        Restart();
        return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    case kArrange:
        m_command = static_cast<int>(wParam);
        SortByLastColumn();
        return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    default: {
        const auto* record = reinterpret_cast<const StageSortRecord*>(lParam);
        if (record == nullptr) return -1;
        // The record's own command decides the sort type; wParam has served only for the range
        // test above.
        ApplyStageSort(*record);
        return 1;
    }
    }
}

// Takes over all settings of the record before Restart, which runs last so that the new job finds
// them complete. A null range becomes an empty one, and a null formula leaves none selected.
void CGridPhaseReport::ApplyStageSort(const StageSortRecord& record) {
    m_command = record.command;
    m_params.first = record.end;
    m_params.second = record.begin;
    m_range = record.range != nullptr ? *record.range : std::vector<NameValuePair>();
    if (record.exactExRights != 0) {
        m_params.flags |= kExactExRights;
    } else {
        m_params.flags &= static_cast<std::uint16_t>(~kExactExRights);
    }
    m_selected.clear();
    if (record.formula != nullptr) {
        auto formula = std::make_unique<CSelectCondition>();
        formula->formulaName = record.formula->GetName();
        formula->formulaKind = record.formula->GetKind();
        m_selected.push_back(std::move(formula));
    }
    Restart();
}

void CGridPhaseReport::Restart() {
    CGridReportAnalysisBase::Restart();
    RedrawActiveFrame();
    // The 0 posted is the value of kStart, with the sort type beside it.
    PostToActiveFrame(static_cast<WPARAM>(m_command), 0);
}

int CGridPhaseReport::OnSettingsCommand(UINT id) {
    // The date dialog step follows only if the base class has accepted the command with 1.
    if (CGridReportAnalysisBase::OnSettingsCommand(id) != 1) return -1;
    if (id == kTimeSettings) OnDateButton();
    return 1;
}

// An empty title means no known sort column, for example a user formula command with nothing
// selected; SortByLastColumn then leaves the work to the base class.
CString CGridPhaseReport::SortColumnTitle() const {
    if (m_command >= kFirstCommand && m_command < kUserFormulaCommand) return kSortTitles[m_command - kFirstCommand];
    if (m_command == kUserFormulaCommand && !m_selected.empty()) return FirstLineTitle(*m_selected.front());
    return CString();
}

// Puts the sort column first among the movable columns and sorts by it. With report columns A, B,
// C, D and C as the sort column, the new order is C, A, B, D.
void CGridPhaseReport::SortByLastColumn() {
    const CString title = SortColumnTitle();
    const int sortField = title.IsEmpty() ? -1 : FieldIdByTitle(title);
    if (sortField < 0) {
        CGridReportAnalysisBase::SortByLastColumn();
        return;
    }
    std::vector<std::pair<int, CString>> reportColumns;
    for (const auto& column : m_columns) {
        if (column->FieldId() >= 0) reportColumns.emplace_back(column->FieldId(), column->Title());
    }
    std::vector<std::pair<int, CString>> arranged;
    if (m_command == kUserFormulaCommand) {
        // The user formula's columns first, then the report's.
        for (const auto& shown : m_shownColumns) {
            bool report = false;
            for (const auto& column : reportColumns) report = report || column.first == shown.first;
            // A shown column that is not one of the report's own must come from the user formula.
            if (!report) arranged.push_back(shown);
        }
    } else {
        // The built-in sort types do not use a user formula, so a selection left from an earlier
        // run is dropped.
        m_selected.clear();
        for (const auto& column : reportColumns) {
            if (column.first == sortField) arranged.push_back(column);
        }
    }
    for (const auto& column : reportColumns) {
        // For a user formula the whole report follows; otherwise the sort column is left out here,
        // as it already stands in front.
        if (column.first != sortField || m_command == kUserFormulaCommand) arranged.push_back(column);
    }
    ReplaceShownColumns(std::move(arranged));
    // The first column after the fixed ones is where the sort column now stands.
    SetSortColumn(GetFixedColumnCount());
    SetSortOrder(0);
    // Called after the columns are replaced, because SortByField looks the title up among those
    // shown.
    SortByField(sortField);
}

void CGridPhaseReport::SortByField(int field) {
    if (field == kSerialField || m_results.empty()) return;
    CString title;
    for (const auto& [id, shown] : m_shownColumns) {
        // For a field that is not shown the title stays empty, and the date test below fails.
        if (id == field) title = shown;
    }
    // Dates given as texts sort by them; dates given as values sort by the
    // values, in the order their equal-length texts would give.
    if (field == kNameField || field == kCodeField || (IsDateTitle(title) && HoldsTexts(field))) {
        SortByText(field, true);
        return;
    }
    CGridReportAnalysisBase::SortByField(field);
}
