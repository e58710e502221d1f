#pragma once
// What the calculation-job tests and benchmarks share: day bars of
// closing prices, library formulas of their own, and conditions on them.

#include <memory>
#include <vector>

#include "disk/files/KLineRecord.h"
#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CSelectCondition.h"

namespace testsupport {

// Bars of consecutive days from 2024-01-02, one close each.
inline std::vector<KLineRecord> DayBars(const std::vector<int>& closes) {
    std::vector<KLineRecord> bars;
    for (std::size_t i = 0; i < closes.size(); ++i) {
        KLineRecord bar{};
        bar.time = 20240102 + static_cast<int>(i);
        bar.open = bar.high = bar.low = bar.close = closes[i];
        bar.volume = 100;
        bar.amount = closes[i] * 100;
        bars.push_back(bar);
    }
    return bars;
}

inline void AddFormula(CFormulaMap& formulas, const char* name, int kind, const char* source) {
    auto expression = std::make_unique<CExpression>();
    expression->SetName(name);
    expression->SetKind(static_cast<std::uint8_t>(kind));
    expression->SetSource(source);
    auto value = std::make_unique<CExpValue>();
    value->SetExpression(std::move(expression));
    formulas.Set(CFormulaMap::KindPrefix(kind) + name, std::move(value));
}

// A day-period condition on a formula's line (kind 18: a finance field).
inline std::unique_ptr<CSelectCondition> Condition(const char* formula, int kind, const char* line, int comparison,
                                                   const char* first = "", const char* second = "") {
    auto condition = std::make_unique<CSelectCondition>();
    condition->formulaName = formula;
    condition->formulaKind = kind;
    condition->periodType = 6;
    condition->lineName = line;
    condition->comparison.kind = static_cast<std::uint8_t>(comparison);
    condition->comparison.first = first;
    condition->comparison.second = second;
    return condition;
}

}  // namespace testsupport
