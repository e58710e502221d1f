/*
 * Computes one sort run stock by stock: Prepare sets up the job's own copies of the column
 * definitions and conditions, ComputeStock fills the column sets from bars read ahead, and Report
 * sends them to the target. All stocks share the sets listed in columnSets_, which are reset for
 * each stock and sent by pointer, so a stock has to be sent before the next is computed. Run
 * handles the clean-up and the end message in one place, reached after a full run, a stop or a
 * caught exception.
 */
#include "formula/IndicatorSortJob.h"

#include <algorithm>
#include <new>

#include "comm/CStockInfo.h"
#include "formula/AnalysisParams.h"
#include "formula/BarDateSearch.h"
#include "formula/CExpressionNode.h"
#include "formula/CSelectCondition.h"
#include "formula/CalcEngine.h"
#include "formula/CalcJobContext.h"
#include "formula/CalcJobRecords.h"
#include "formula/ConditionGroupState.h"
#include "formula/FormulaMarkers.h"
#include "formula/HistoryPrefetch.h"
#include "formula/ReportColumnDef.h"
#include "formula/ResultColumnSet.h"

namespace {

constexpr int kDailyPeriod = 6;

}  // namespace

IndicatorSortJob::IndicatorSortJob(CalcEngine& engine) : engine_(engine), record_(engine.Record()) {}

IndicatorSortJob::~IndicatorSortJob() = default;

void IndicatorSortJob::Run() {
    try {
        engine_.ResetGroups();
        engine_.SetLineIds(CalcJobContext::kJobLineId);
        if (Prepare()) {
            const auto& range = engine_.Range();
            // The bars of the next stocks are read while this one is sent.
            std::vector<ConditionCalcState*> reading;
            // first_ is still null when the record has no columns. The prefetch then has no
            // requests and Take returns empty vectors, so each stock is reported without being
            // computed.
            if (first_ != nullptr) reading.push_back(first_);
            // Only the first state's bars are read, and ComputeInterval uses them for every
            // condition. The prefetch ends with this block, so its thread is joined before the
            // clean-up below.
            HistoryPrefetch prefetch(reading, range, record_.Has(AnalysisParams::kReaderOption) ? 1 : 0);
            for (std::size_t i = 0; i < range.size() && engine_.Running(); ++i) {
                ComputeStock(*range[i], prefetch.Take(i));
                if (!Report(*range[i], static_cast<int>(i))) break;
            }
        }
    } catch (const std::bad_alloc&) {
        WriteCalcLog(__LINE__, "排序计算内存异常");
    } catch (const std::exception&) {
        WriteCalcErrorLog(__LINE__, "TechSort other Exception: %s");
    }
    // Every end is told to the grid, a memory failure's too.
    columns_.reset();
    copies_.clear();
    // The states were given raw pointers to the conditions, so the groups are reset before the
    // conditions are freed.
    engine_.ResetCalcGroups();
    conditions_.clear();
    if (!engine_.TargetGone()) engine_.SendEnd(record_.flags);
}

bool IndicatorSortJob::Prepare() {
    // A record without columns is no error: the stocks are still walked and reported. A list that
    // is there but empty ends the job.
    if (record_.columns == nullptr) return true;
    const ReportColumnList* list = *record_.columns;
    if (list == nullptr || list->empty()) {
        WriteCalcLog(__LINE__, "传入参数错误");
        return false;
    }
    columns_ = std::make_unique<ResultColumnSet>();
    engine_.RegisterResultColumns(columns_.get(), *list);
    for (const ReportColumnDef* definition : *list) {
        copies_.push_back(std::make_unique<ReportColumnDef>());
        copies_.back()->CopyFrom(*definition);
    }
    // The report's own columns come first, followed by one set per condition in the order of the
    // conditions.
    columnSets_.push_back(columns_.get());
    PrepareConditions();
    AcquireConditionLines();
    return true;
}

void IndicatorSortJob::PrepareConditions() {
    // Run has reset the groups before, and the later steps find this group again as
    // Groups().front().
    auto& group = *engine_.Groups().emplace_back(std::make_unique<ConditionGroupState>());
    group.windowA = record_.second;
    group.windowB = record_.first;
    const std::vector<CSelectCondition*>* conditions = record_.columnConditions;
    // Without conditions, one state with a null condition still supplies the request for the bars
    // that the column functions need. The loops over the states skip it by its null condition.
    if (conditions == nullptr || conditions->empty()) {
        group.states.push_back(std::make_unique<ConditionCalcState>(nullptr));
        group.states.back()->PreparePeriod(kDailyPeriod);
    }
    static const std::vector<CSelectCondition*> kNone;
    for (const CSelectCondition* condition : conditions != nullptr ? *conditions : kNone) {
        // Each copy has its own allocation, so the pointer given to the state stays good while the
        // vector grows.
        conditions_.push_back(std::make_unique<CSelectCondition>());
        conditions_.back()->CopyFrom(condition);
        auto& state = *group.states.emplace_back(std::make_unique<ConditionCalcState>(conditions_.back().get()));
        state.names = std::make_unique<ResultColumnSet>();
        columnSets_.push_back(state.names.get());
        state.PreparePeriod(kDailyPeriod);
    }
    first_ = group.states.front().get();
}

void IndicatorSortJob::AcquireConditionLines() {
    for (auto& state : engine_.Groups().front()->states) {
        if (!engine_.Running()) return;
        const CSelectCondition* condition = state->condition;
        if (condition == nullptr) continue;
        state->AcquireLines(engine_, condition->formulaName, condition->formulaKind, condition->lineName,
                            condition->comparison.first, condition->comparison.second);
    }
}

void IndicatorSortJob::ComputeStock(const CStockInfo& stock, const std::vector<std::optional<KLineArray>>& bars) {
    // Resetting comes before the check for bars, so that a stock without any is not sent with the
    // previous stock's values.
    for (ResultColumnSet* set : columnSets_) set->ResetValues();
    if (!bars.empty() && bars.front().has_value()) ComputeInterval(stock, *bars.front());
}

void IndicatorSortJob::ComputeInterval(const CStockInfo& stock, const KLineArray& bars) {
    const int count = static_cast<int>(bars.size());
    const int start = record_.second > 0 ? FindBarIndex(record_.second, bars.data(), count, 1) : 0;
    // The cap keeps the index within the bars: with 20 bars, a result of 20 becomes 19. There is
    // at least one bar here, as the prefetch leaves empty arrays out.
    const int end = record_.Has(AnalysisParams::kEndAtOrAfter)
                        ? std::min(BarIndexAtOrAfter(record_.first, bars.data(), count), count - 1)
                        : FindBarIndex(record_.first, bars.data(), count, 0);
    if (start < 0 || end < 0) return;
    const int offset = start > 1 ? start : 0;
    // The bars are shown from the very first up to end, not from start, so that calculations can
    // look back before the interval. Bars after end stay out of sight.
    engine_.ShowBars(stock, bars.data(), end + 1, *first_);
    // With start 10 and end 14 the first argument becomes 14 - 10 + 1 = 5, both ends counted.
    for (auto& copy : copies_) {
        // The nodes are the report's own: it sees the interval's length.
        if (record_.second > 0 && copy->HasArguments()) copy->Arguments().front()->constant = end - offset + 1;
        if (!engine_.TargetGone()) copy->ComputeAtBar(columns_.get(), end);
    }
    for (auto& state : engine_.Groups().front()->states) {
        const CSelectCondition* condition = state->condition;
        if (condition == nullptr) continue;
        state->CalcConditionLines(engine_, condition->formulaName, condition->formulaKind, condition->lineName,
                                  condition->comparison.first, condition->comparison.second, 0, end + 1);
    }
}

bool IndicatorSortJob::Report(const CStockInfo& stock, int index) {
    if (engine_.TargetGone()) {
        WriteCalcLog(__LINE__, "报表计算问题，窗口已不存在!");
        return false;
    }
    // The results travel in the column sets, so the single value stays invalid. Both records live
    // on this stack frame, and their pointers are good only until Report returns.
    const CalcValueBlock value{kFormulaInvalid, &columnSets_, &stock, nullptr};
    CalcProgressRecord progress;
    progress.total = static_cast<int>(engine_.Range().size());
    progress.totalAgain = progress.total;
    progress.index = index;
    progress.value = &value;
    engine_.Send(kCalcItemDone, &progress);
    return true;
}

DWORD CalcTechSort(LPVOID parameter) {
    return RunCalcJob(parameter, [](CalcJobContext& context) { IndicatorSortJob(context.JobEngine()).Run(); });
}
