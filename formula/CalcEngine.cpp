/*
 * Prepares the calculation jobs, feeds their data source and reports to the window that started
 * them. PrepareJob comes first: it stores the job's inputs, drops what the last job built and
 * compiles private copies of the formulas. BuildGroups or AppendGroups then turn the record into
 * condition groups with working state, and ShowBars points the data source at one stock after
 * another. Column announcements and the end of the job go to the target window as one registered
 * message, told apart by its code. The run state and the line-id counter are atomics owned outside
 * the engine.
 */
#include "formula/CalcEngine.h"

#include <cstdlib>

#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/QuoteFields.h"
#include "disk/files/LocalDataPaths.h"
#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CSelectCondition.h"
#include "formula/CalcJobContext.h"
#include "formula/CalcJobRecords.h"
#include "formula/ConditionCalcState.h"
#include "formula/ConditionGroup.h"
#include "formula/ConditionGroupState.h"
#include "formula/ReportColumnDef.h"
#include "formula/ResultColumnSet.h"
#include "formula/SelectionScheme.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace {

// The data source reloads nothing at bar updates: the jobs hand it each
// stock's record themselves.
constexpr std::uint32_t kJobSourceFlags = 0;
// Finance conditions on these field ids read the stock's quote.
constexpr int kFirstQuoteField = 10000;
// Both bounds belong to the range: 10151 is still a quote field, 10152 a finance field.
constexpr int kLastQuoteField = 10151;

// The kind's prefix keeps formulas of the same name but different kinds apart. The name is not
// upper-cased here, so callers must pass it that way or the lookup misses.
std::string FormulaKey(const CString& upperName, int kind) { return (CFormulaMap::KindPrefix(kind) + upperName).str(); }

UINT CompileDataMessage() {
    // The system gives the same number for the same text to every caller in the session, so sender
    // and receiver agree without a shared constant; it is asked for once.
    static const UINT message = RegisterWindowMessage("Compile Data");
    return message;
}

}  // namespace

CalcEngine::CalcEngine(std::atomic<int>& state, std::atomic<int>& lineIds)
    : state_(state), lineIds_(lineIds), source_(nullptr, CKxDataSource::kDefaultFlags) {
    source_.SetFlags(kJobSourceFlags);
}

// Defined here because the header only declares CExpValue and ConditionGroupState, and destroying
// the unique_ptrs needs the complete types.
CalcEngine::~CalcEngine() = default;

void CalcEngine::PrepareJob(HWND target, const CFormulaMap* library, const AnalysisParams& record,
                            std::vector<const CStockInfo*> range) {
    target_ = target;
    // The copy still points to the caller's condition, and the range to the caller's stock
    // records, so these must outlive the job; only the record and the vector themselves are
    // private.
    record_ = record;
    range_ = std::move(range);
    InitLocalDataPaths();
    // Must come before AcquireFormulas, which keeps any copy it finds under the same key: a
    // formula edited since the last job would otherwise run in its old form.
    ResetCalcGroups();
    AcquireFormulas(library, record);
}

void CalcEngine::AcquireFormulas(const CFormulaMap* library, const AnalysisParams& record) {
    if (library == nullptr) return;
    AcquireFormula(library, record.condition);
    if (record.columnConditions != nullptr) {
        for (const CSelectCondition* condition : *record.columnConditions) AcquireFormula(library, condition);
    }
    if (record.scheme == nullptr) return;
    for (const auto& group : record.scheme->groups) {
        for (const auto& condition : group->conditions) AcquireFormula(library, condition.get());
    }
}

void CalcEngine::AcquireFormula(const CFormulaMap* library, const CSelectCondition* condition) {
    if (condition == nullptr || condition->formulaKind == CSelectCondition::kLineCondition) return;
    CString name = condition->formulaName;
    name.MakeUpper();
    const std::string key = FormulaKey(name, condition->formulaKind);
    // Conditions that use the same formula share one compiled copy.
    if (acquired_.count(key) != 0) return;
    // An entry that is not a CValue, or one without an expression such as a library function, ends
    // as null here and is passed over.
    auto* entry = dynamic_cast<CValue*>(library->LookupFormula(name, condition->formulaKind));
    CExpression* expression = entry != nullptr ? entry->GetExpression() : nullptr;
    if (expression == nullptr) return;
    auto copy = std::make_unique<CExpValue>();
    copy->CopyExpression(*expression);
    // Only a copy that compiled is kept. After a failure AcquiredFormula answers null, and the
    // next condition with this formula tries again.
    if (copy->GetCompiledExpression() != nullptr) acquired_[key] = std::move(copy);
}

CExpression* CalcEngine::AcquiredFormula(const CString& name, int kind) const {
    const auto found = acquired_.find(FormulaKey(name, kind));
    // The expression belongs to the stored copy, so the pointer is good only until
    // ResetCalcGroups.
    return found != acquired_.end() ? found->second->GetExpression() : nullptr;
}

bool CalcEngine::Running() const { return state_.load() == CalcJobContext::kRunning && !TargetGone(); }

// A job without a target window never counts as gone, so its run state alone decides whether it
// goes on.
bool CalcEngine::TargetGone() const { return target_ != HWND() && !IsWindow(target_); }

LRESULT CalcEngine::Send(WPARAM code, const void* record) const {
    if (target_ == HWND()) return 0;
    // SendMessage returns only after the window has handled the message, so the record may be a
    // local of the caller, as in AnnounceColumns. A job on another thread waits here until the
    // window's thread takes the message.
    return SendMessage(target_, CompileDataMessage(), code, reinterpret_cast<LPARAM>(record));
}

void CalcEngine::SendEnd(std::uint16_t flags) const {
    // The flags travel as the number itself in the last parameter, not as a pointer to a record as
    // in Send.
    if (target_ != HWND()) SendMessage(target_, CompileDataMessage(), kCalcJobEnded, flags);
}

void CalcEngine::ShowStock(const CStockInfo& stock, int period) {
    SourceStockRecord record;
    record.period = period;
    record.code = stock.code;
    source_.SetStockCode(&record, period);
    // Drops the finance record of the stock shown before, so that the next finance field is read
    // for this one.
    source_.ForgetFinance();
}

void CalcEngine::ShowBars(const CStockInfo& stock, const KLineRecord* bars, int count, const ConditionCalcState& state) {
    // The condition's own period goes before the period of the state, which serves only when there
    // is no condition.
    ShowStock(stock, state.condition != nullptr ? state.condition->periodType : state.period);
    source_.LendKLineData(bars, count, state.volumeDivisor, 0, GetPriceUnit(&stock.code), GetRecordPriceDecimals(&stock));
    source_.SetFlags(state.flagBits);
}

bool CalcEngine::FieldValueText(const CSelectCondition& condition, CString& text) {
    // The condition carries the field id as text in its line name; text that does not start with a
    // number gives 0 and is read as a finance field.
    const int field = std::atoi(condition.lineName.GetString());
    const bool quote = field >= kFirstQuoteField && field <= kLastQuoteField;
    const double value = quote ? source_.GetQuoteValue(field) : source_.GetFinanceValue(field);
    // On failure the caller's text is left as it was.
    if (value == kMissingValue) return false;
    text.Format("%.3f", value);
    return true;
}

bool CalcEngine::RegisterResultColumns(ResultColumnSet* set, const ReportColumnList& definitions) {
    if (set == nullptr || definitions.empty()) return false;
    // Read before any id is drawn, so the notice spans the new ids with its end one past the last:
    // from 7, three definitions get 7, 8 and 9, and the notice says 7 to 10. This relies on nobody
    // else drawing ids in between.
    const int first = CurrentLineId();
    for (ReportColumnDef* definition : definitions) {
        // The id is written back into the caller's definition, where RegisterBlockColumns can use
        // it again.
        definition->id = NextLineId();
        set->AddColumn(definition->id, definition->name);
    }
    AnnounceColumns(set, first, CurrentLineId());
    return true;
}

bool CalcEngine::RegisterBlockColumns(ResultColumnSet* set, const ReportColumnList& definitions) {
    if (set == nullptr || definitions.empty()) return false;
    for (const ReportColumnDef* definition : definitions) set->AddColumn(definition->id, definition->name);
    AnnounceColumns(set, definitions.front()->id, definitions.back()->id);
    return true;
}

void CalcEngine::AnnounceColumns(const ResultColumnSet* set, int firstId, int endId) const {
    ColumnNotice notice;
    notice.firstId = firstId;
    notice.endId = endId;
    notice.columns = set;
    Send(kCalcColumnsAdded, &notice);
}

void CalcEngine::BuildGroups(const AnalysisParams& record, bool withPeriods) {
    groups_.clear();
    // Value mode needs both flags; either one alone leaves the choice to the single-condition
    // flag, and without that to the scheme.
    const bool valueMode = record.Has(AnalysisParams::kIntelligentSelect) && record.Has(AnalysisParams::kIndicatorSort);
    AppendGroups(record, record.Has(AnalysisParams::kSingleCondition) || valueMode, withPeriods, record.second);
}

bool CalcEngine::AppendGroups(const AnalysisParams& record, bool single, bool withPeriods, std::int32_t windowA) {
    auto addState = [&](ConditionGroupState& group, CSelectCondition* condition) {
        auto& state = group.states.emplace_back(std::make_unique<ConditionCalcState>(condition));
        state->PreparePeriod(withPeriods ? condition->periodType : -1);
    };
    if (single) {
        // Checked before a group is added, so a false answer leaves the held groups unchanged.
        if (record.condition == nullptr) return false;
        // The group lives on the heap, so this reference holds even when the vector later grows.
        auto& group = *groups_.emplace_back(std::make_unique<ConditionGroupState>());
        group.windowA = windowA;
        group.windowB = record.first;
        addState(group, record.condition);
        return true;
    }
    if (record.scheme == nullptr) return false;
    for (const auto& source : record.scheme->groups) {
        auto& group = *groups_.emplace_back(std::make_unique<ConditionGroupState>());
        // The two windows are taken as a pair. A group with 5 and 0 keeps 5 and 0; only when both
        // are 0 do windowA and the record's first value step in.
        const bool ownWindows = source->windowA != 0 || source->windowB != 0;
        group.windowA = ownWindows ? source->windowA : windowA;
        group.windowB = ownWindows ? source->windowB : record.first;
        group.mode = source->mode;
        for (const auto& condition : source->conditions) addState(group, condition.get());
    }
    return true;
}

void CalcEngine::ResetGroups() { groups_.clear(); }

void CalcEngine::ResetCalcGroups() {
    groups_.clear();
    acquired_.clear();
}

CString CalcEngine::DescribeSelection() const {
    CString text;
    int i = 0;
    for (const auto& group : groups_) {
        CString line;
        // Groups are counted from 1 even when they have no conditions, and every mode other than
        // kAnyCondition reads as all conditions together.
        line.Format("%i.%s\r\n", ++i, group->mode != ConditionGroupState::kAnyCondition ? "下列条件同时成立"
                                                                                        : "下列条件之一成立");
        text += line;
        int j = 0;
        for (const auto& state : group->states) {
            // A state without a condition takes no number, so the numbering within a group has no
            // gaps.
            if (state->condition == nullptr) continue;
            CString condition;
            state->condition->Describe(condition, CSelectCondition::KindLabel(state->condition->formulaKind));
            // Conditions are numbered afresh in each group: the second group's first condition
            // starts with "2.1".
            line.Format("%i.%i%s\r\n", i, ++j, condition.GetString());
            text += line;
        }
    }
    return text;
}
