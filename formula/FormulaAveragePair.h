#pragma once
// Two statements of recursive averages, the second averaging the first's
// line, as KDJ's K:SMA(RSV,M1,1); D:SMA(K,M2,1) do (SMA or EMA each):
// computed in one loop over the bars, so that the two chains of averages
// run side by side as in a hand loop, instead of one statement's loop
// after the other's. The lines are the ones the statements give one after
// the other.

#include <cstddef>
#include <optional>
#include <vector>

#include "formula/EvalValue.h"

class CExpression;
class CValue;
class FormulaLineResult;

class FormulaAveragePair {
public:
    // Computes symbols[first] and symbols[first + 1] into lines[first] and
    // lines[first + 1] over [start, end) as their CalculateLine(line,
    // start, end, nullptr) does, when they are such statements and each
    // line is a whole new line or holds exactly the bars. False, the lines
    // as they were, when not.
    static bool Calculate(const std::vector<CValue*>& symbols, const std::vector<FormulaLineResult*>& lines,
                          std::size_t first, int start, int end);

private:
    FormulaAveragePair() = default;
    FormulaAveragePair(const FormulaAveragePair&) = delete;
    FormulaAveragePair& operator=(const FormulaAveragePair&) = delete;

    // The weight of the statement's average under record; none when it is
    // not SMA or EMA of a series, or has none.
    static std::optional<double> WeightOf(CExpression& statement, const EvalValue& record);

    // The record of the first average's series.
    EvalValue series_;
};
