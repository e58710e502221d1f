/*
 * Tests every stock of the range against the conditions of all groups, in one of two modes. In
 * value mode TestState passes a line's last value back through TestStock, and Report sends it.
 * Otherwise the stocks that met a condition gather in its state's hitStocks, and WriteResults
 * stores them once the whole range is done. Those lists belong to the engine's groups, so they are
 * written before the groups are reset.
 */
#include "formula/IntelligentSelectionJob.h"

#include "comm/CStockInfo.h"
#include "disk/files/BarFiles.h"
#include "formula/AnalysisParams.h"
#include "formula/BarDateSearch.h"
#include "formula/CSelectCondition.h"
#include "formula/CalcEngine.h"
#include "formula/CalcJobContext.h"
#include "formula/CalcJobRecords.h"
#include "formula/ConditionGroupState.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaMarkers.h"
#include "formula/IntelligentSelectFile.h"
#include "formula/SelectionTester.h"

IntelligentSelectionJob::IntelligentSelectionJob(CalcEngine& engine)
    : engine_(engine),
      record_(engine.Record()),
      valueMode_(engine.Record().Has(AnalysisParams::kIndicatorSort)),
      tester_(std::make_unique<SelectionTester>(engine)) {}

IntelligentSelectionJob::~IntelligentSelectionJob() = default;

void IntelligentSelectionJob::Run() {
    try {
        engine_.ResetGroups();
        engine_.SetHistoryMode(record_.Has(AnalysisParams::kHistoryMode));
        engine_.BuildGroups(record_, false);
        const auto& range = engine_.Range();
        std::size_t done = 0;
        for (; done < range.size() && engine_.Running(); ++done) {
            const double value = TestStock(*range[done]);
            // A stop during the test leaves the stock half tested, so it is not reported. Leaving
            // before done is raised also keeps WriteResults from running: stopped in the last of
            // 100 stocks, done is 99.
            if (!engine_.Running()) break;
            Report(*range[done], static_cast<int>(done), value);
        }
        // A stopped run would replace the sections with part of the stocks.
        if (done == range.size() && !valueMode_) WriteResults();
    } catch (const std::exception&) {
        // The job ends as if it had finished.
    }
    engine_.ResetCalcGroups();
    engine_.SendEnd(record_.flags);
}

// All states write to the same value, so with several conditions the last one that yields a valid
// value decides.
double IntelligentSelectionJob::TestStock(const CStockInfo& stock) {
    double value = kFormulaInvalid;
    for (auto& group : engine_.Groups()) {
        for (auto& state : group->states) {
            if (!engine_.Running()) return value;
            TestState(*state, stock, value);
        }
        if (valueMode_) continue;
        for (auto& state : group->states) {
            // A stock is listed once per state however many hits it had. The hits are then cleared
            // so that they do not count for the next stock.
            if (!state->hits.empty()) state->hitStocks.push_back(&stock);
            state->hits.clear();
        }
    }
    return value;
}

void IntelligentSelectionJob::TestState(ConditionCalcState& state, const CStockInfo& stock, double& value) {
    const CSelectCondition& condition = *state.condition;
    state.result = 0;
    // This kind is tested without day bars, so a stock that has none can still meet it.
    if (condition.formulaKind == CSelectCondition::kLineCondition) {
        tester_->TestFinanceField(state, stock);
        return;
    }
    const KLineArray* bars = ReadLocalDayData(stock.code);
    int first = 0;
    int count = 0;
    if (bars == nullptr ||
        !FindBarWindowBefore(record_.first, record_.second, bars->data(), static_cast<int>(bars->size()), first, count)) {
        return;
    }
    // From here on, indexes count from the window's start: with first 200 and count 50, index 49
    // is bar 249.
    engine_.ShowBars(stock, bars->data() + first, count, state);
    if (!valueMode_) {
        tester_->TestLines(state, 0, count);
        return;
    }
    state.CalcConditionLines(engine_, condition.formulaName, condition.formulaKind, condition.lineName,
                             condition.comparison.first, condition.comparison.second, 0, count);
    const FormulaLineResult* line = state.mainResult;
    // The line must reach the window's last bar and hold a value there; otherwise value keeps what
    // an earlier state gave it.
    if (line != nullptr && !line->IsEmpty() && line->Count() >= count && IsFormulaValid(line->values[count - 1])) {
        value = line->values[count - 1];
    }
}

void IntelligentSelectionJob::Report(const CStockInfo& stock, int index, double value) {
    if (engine_.Target() == HWND()) return;
    // Declared outside the branch because progress may point to it until Send returns.
    CalcValueBlock block{value, nullptr, &stock, nullptr};
    CalcProgressRecord progress;
    if (valueMode_) {
        progress.value = &block;
        ++reported_;
    }
    progress.selected = reported_;
    progress.total = static_cast<int>(engine_.Range().size());
    progress.index = index;
    engine_.Send(kCalcItemDone, &progress);
}

void IntelligentSelectionJob::WriteResults() const {
    // Every group's conditions are kept, not only the last group's.
    for (const auto& group : engine_.Groups()) {
        for (const auto& state : group->states) {
            const CString& section = state->condition->formulaName;
            // Deleting the section first removes the stocks of an earlier run. The call also
            // creates a missing file, without which the first key below would not be written.
            WriteIntelligentSelect(section, CString());
            for (const CStockInfo* stock : state->hitStocks) WriteIntelligentSelect(section, StockInfo::GetCodeText(*stock));
        }
    }
}

DWORD CalcIntelligentSelect(LPVOID parameter) {
    return RunCalcJob(parameter,
                      [](CalcJobContext& context) { IntelligentSelectionJob(context.JobEngine()).Run(); });
}
