#include "formula/StockSelectionJob.h"

#include <algorithm>

#include "comm/CStockInfo.h"
#include "formula/AnalysisParams.h"
#include "formula/CSelectCondition.h"
#include "formula/CalcEngine.h"
#include "formula/CalcJobContext.h"
#include "formula/CalcJobRecords.h"
#include "formula/ConditionGroupState.h"
#include "formula/FormulaMarkers.h"
#include "formula/HistoryPrefetch.h"
#include "formula/ResultColumnSet.h"
#include "formula/SelectionHitMap.h"
#include "formula/SelectionTester.h"

StockSelectionJob::StockSelectionJob(CalcJobContext& context, CalcEngine& engine)
    : context_(context), engine_(engine), record_(engine.Record()), tester_(std::make_unique<SelectionTester>(engine)) {}

StockSelectionJob::~StockSelectionJob() = default;

void StockSelectionJob::Run() {
    try {
        Prepare();
        const auto& range = engine_.Range();
        HistoryPrefetch prefetch(LineStates(), range, record_.Has(AnalysisParams::kReaderOption) ? 1 : 0);
        for (std::size_t i = 0; i < range.size() && engine_.Running(); ++i) {
            if (columns_ != nullptr) columns_->ResetValues();
            bars_ = &prefetch.Take(i);
            nextBars_ = 0;
            TestStock(*range[i]);
            if (!engine_.Running()) break;
            Report(*range[i], static_cast<int>(i), CountHits(*range[i]));
        }
    } catch (const std::exception&) {
        // The job ends as if it had finished.
    }
    columns_.reset();
    engine_.ResetCalcGroups();
    engine_.SendEnd(record_.flags);
}

void StockSelectionJob::Prepare() {
    engine_.ResetGroups();
    if (record_.columns != nullptr && *record_.columns != nullptr) {
        columns_ = std::make_unique<ResultColumnSet>();
        engine_.RegisterResultColumns(columns_.get(), **record_.columns);
        columnSets_.push_back(columns_.get());
    }
    engine_.SetHistoryMode(record_.Has(AnalysisParams::kHistoryMode));
    if (record_.Has(AnalysisParams::kSingleCondition | AnalysisParams::kFromScheme)) engine_.BuildGroups(record_, true);
    context_.SetDescription(engine_.DescribeSelection());
    engine_.SetLineIds(CalcJobContext::kJobLineId);
}

std::vector<ConditionCalcState*> StockSelectionJob::LineStates() const {
    std::vector<ConditionCalcState*> states;
    for (const auto& group : engine_.Groups()) {
        for (const auto& state : group->states) {
            if (state->condition->formulaKind != CSelectCondition::kLineCondition) states.push_back(state.get());
        }
    }
    return states;
}

void StockSelectionJob::TestStock(const CStockInfo& stock) {
    for (auto& group : engine_.Groups()) {
        if (!engine_.Running()) return;
        TestGroup(*group, stock);
        group->CollectHits(record_.second, record_.first);
    }
}

void StockSelectionJob::TestGroup(ConditionGroupState& group, const CStockInfo& stock) {
    for (auto& state : group.states) {
        if (!engine_.Running()) return;
        const CSelectCondition& condition = *state->condition;
        state->result = 0;
        if (condition.formulaKind == CSelectCondition::kLineCondition) {
            tester_->TestFinanceField(*state, stock);
            continue;
        }
        const std::optional<KLineArray>& bars = (*bars_)[nextBars_++];
        if (!bars.has_value()) continue;
        const int count = static_cast<int>(bars->size());
        engine_.ShowBars(stock, bars->data(), count, *state);
        tester_->TestLines(*state, 0, count);
    }
}

int StockSelectionJob::CountHits(const CStockInfo& stock) {
    auto& groups = engine_.Groups();
    SelectionHitList kept;
    const int count = ConditionGroupState::CountMatches(groups, 0, groups.size(), &kept);
    if (record_.Has(AnalysisParams::kKeepHits) && !kept.empty()) {
        RegisterStockHits(StockInfo::GetCodeText(stock), std::move(kept));
    }
    return count;
}

void StockSelectionJob::Report(const CStockInfo& stock, int index, int hits) {
    CalcValueBlock value;
    CalcProgressRecord progress;
    if (engine_.Target() != HWND() && hits != 0) {
        selected_.push_back(&stock);
        value = {kFormulaInvalid, &columnSets_, &stock, &selected_};
        progress.value = &value;
    }
    progress.selected = static_cast<int>(selected_.size());
    progress.stock = &stock;
    progress.total = static_cast<int>(engine_.Range().size());
    progress.totalAgain = progress.total;
    progress.index = index;
    engine_.Send(kCalcItemDone, &progress);
}

DWORD CalcSelection(LPVOID parameter) {
    return RunCalcJob(parameter, [](CalcJobContext& context) { StockSelectionJob(context, context.JobEngine()).Run(); });
}
