/*
 * Computes, stock by stock, the last daily value of every condition in a scheme and sends each
 * stock's series as it is ready. Run builds the condition groups and prepares them for the day
 * period before the first stock. ComputeStock then shows the stock to the engine and collects one
 * value per condition through ComputeValue. One record is reused for all messages.
 */
#include "formula/BlockStatisticsJob.h"

#include "comm/CStockInfo.h"
#include "formula/AnalysisParams.h"
#include "formula/CSelectCondition.h"
#include "formula/CalcEngine.h"
#include "formula/CalcJobContext.h"
#include "formula/CalcJobRecords.h"
#include "formula/ConditionGroupState.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaMarkers.h"

namespace {

// The values are taken at the last day bar.
constexpr int kDayPeriod = 6;

}  // namespace

void BlockStatisticsJob::Run() {
    try {
        engine_.ResetGroups();
        const AnalysisParams& record = engine_.Record();
        if (record.scheme != nullptr) {
            engine_.BuildGroups(record, false);
            for (auto& group : engine_.Groups()) {
                for (auto& state : group->states) state->PreparePeriod(kDayPeriod);
            }
            const auto& range = engine_.Range();
            BlockStatRecord step;
            std::size_t done = 0;
            for (; done < range.size() && engine_.Running(); ++done) {
                step.index = static_cast<int>(done);
                ComputeStock(*range[done], step);
                engine_.Send(kCalcBlockStatDone, &step);
            }
            // Only a run that reached every stock sends the closing message. For 300 stocks the
            // indexes run from 0 to 299 and the closing one is 302.
            if (done == range.size() && engine_.Running()) {
                step.index = static_cast<int>(range.size()) + 2;
                engine_.Send(kCalcBlockStatDone, &step);
            }
        }
    } catch (const std::exception&) {
        // A failed run ends without its end message.
    }
    engine_.ResetCalcGroups();
}

void BlockStatisticsJob::ComputeStock(const CStockInfo& stock, BlockStatRecord& record) {
    // The record still holds the previous stock's series. In a full run, three conditions give
    // four values, the circulating shares being last.
    record.values.clear();
    // Shares and formulas read this stock's record even without bars.
    engine_.ShowStock(stock, kDayPeriod);
    for (auto& group : engine_.Groups()) {
        for (auto& state : group->states) {
            if (!engine_.Running()) break;
            record.values.push_back(ComputeValue(stock, *state));
        }
    }
    record.values.push_back(engine_.Source().GetCirculatingShares());
}

double BlockStatisticsJob::ComputeValue(const CStockInfo& stock, ConditionCalcState& state) {
    const KLineArray* bars = state.ReadHistory(stock.code, 0);
    if (bars == nullptr) return 0.0;
    const int count = static_cast<int>(bars->size());
    // The bars have to be shown before the lines are calculated, since the formula reads its data
    // through the engine.
    engine_.ShowBars(stock, bars->data(), count, state);
    const CSelectCondition& condition = *state.condition;
    if (state.CalcConditionLines(engine_, condition.formulaName, condition.formulaKind, condition.lineName,
                                 condition.comparison.first, condition.comparison.second, 0, count) <= 0) {
        return 0.0;
    }
    const FormulaLineResult* line = state.mainResult;
    // Missing results become 0 instead of being skipped, which keeps each condition at the same
    // position in every stock's series.
    if (line == nullptr || line->IsEmpty() || !IsFormulaValid(line->values[count - 1])) return 0.0;
    return line->values[count - 1];
}

DWORD CalcBlockStatistics(LPVOID parameter) {
    return RunCalcJob(parameter, [](CalcJobContext& context) { BlockStatisticsJob(context.JobEngine()).Run(); });
}
