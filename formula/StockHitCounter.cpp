/*
 * Counts the hits of one stock after another: each condition's test leaves its result in the
 * condition's own state, each group then collects from its states, and the groups are finally
 * combined into one number. The constructor builds the groups once, before the first count, and
 * they are reused for every further stock.
 */
#include "formula/StockHitCounter.h"

#include "comm/CStockInfo.h"
#include "formula/AnalysisParams.h"
#include "formula/CSelectCondition.h"
#include "formula/CalcEngine.h"
#include "formula/ConditionGroupState.h"

StockHitCounter::StockHitCounter(CalcEngine& engine, DWORD option) : engine_(engine), tester_(engine), option_(option) {
    engine_.SetHistoryMode(engine_.Record().Has(AnalysisParams::kHistoryMode));
    engine_.BuildGroups(engine_.Record(), true);
}

int StockHitCounter::Count(const CStockInfo& stock, SelectionHitList& kept) {
    const AnalysisParams& record = engine_.Record();
    auto& groups = engine_.Groups();
    for (auto& group : groups) {
        if (!engine_.Running()) return 0;
        TestGroup(*group, stock);
        group->CollectHits(record.second, record.first);
    }
    return ConditionGroupState::CountMatches(groups, 0, groups.size(), &kept);
}

void StockHitCounter::TestGroup(ConditionGroupState& group, const CStockInfo& stock) {
    for (auto& state : group.states) {
        if (!engine_.Running()) return;
        // The state may still hold the previous stock's result, which would stand for this one
        // when its bars cannot be read.
        state->result = 0;
        if (state->condition->formulaKind == CSelectCondition::kLineCondition) {
            tester_.TestFinanceField(*state, stock);
            continue;
        }
        const KLineArray* bars = state->ReadHistory(stock.code, option_);
        if (bars == nullptr) continue;
        const int count = static_cast<int>(bars->size());
        engine_.ShowBars(stock, bars->data(), count, *state);
        tester_.TestLines(*state, 0, count);
    }
}
