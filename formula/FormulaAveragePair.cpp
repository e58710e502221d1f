#include "formula/FormulaAveragePair.h"

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CExpressionNode.h"
#include "formula/FormulaCall.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaNameTables.h"
#include "formula/FormulaOp.h"
#include "formula/FormulaRecursion.h"

namespace formula_average_pair {

// An argument evaluated as the block steps take their periods and weights.
FormulaCall::Operand ValueOf(CExpression& statement, const CExpressionNode* tree, const EvalValue& parent) {
    EvalValue record(&parent);
    return FormulaCall::OperandOf(statement.Evaluate(tree, &record), record);
}

// The statement a symbol computes, compiled; null for another symbol.
CExpression* StatementOf(CValue* symbol) {
    auto* computed = dynamic_cast<CExpValue*>(symbol);
    return computed != nullptr ? computed->GetCompiledExpression() : nullptr;
}

// Whether a line takes all n elements of a statement as written: a whole
// new line, or one of n elements computed from 0 on.
bool TakesAll(const FormulaLineResult& line, int n, int start, int end) {
    if (line.IsEmpty()) return start == 0 && end == 0;
    return start == 0 && end >= n && line.Count() == n && !line.values.HasExtensions();
}

}  // namespace formula_average_pair

std::optional<double> FormulaAveragePair::WeightOf(CExpression& statement, const EvalValue& record) {
    namespace f = formula_average_pair;
    const CExpressionNode* root = statement.Root();
    if (CallsLibraryFunction(root, "SMA")) {
        const FormulaCall::Operand period = f::ValueOf(statement, root->arguments[1], record);
        const FormulaCall::Operand m = f::ValueOf(statement, root->arguments[2], record);
        if (FormulaCall::VariesByBar(period) || FormulaCall::Varies(m)) return std::nullopt;
        return FormulaSmoothedWeight(FormulaCall::BarCountOf(period), m.Last());
    }
    if (CallsLibraryFunction(root, "EMA")) {
        const FormulaCall::Operand period = f::ValueOf(statement, root->arguments[1], record);
        if (FormulaCall::VariesByBar(period)) return std::nullopt;
        return FormulaExponentialWeight(FormulaCall::BarCountOf(period));
    }
    return std::nullopt;
}

bool FormulaAveragePair::Calculate(const std::vector<CValue*>& symbols, const std::vector<FormulaLineResult*>& lines,
                                   std::size_t first, int start, int end) {
    namespace f = formula_average_pair;
    if (first + 2 > symbols.size() || first + 2 > lines.size()) return false;
    CExpression* statements[2] = {f::StatementOf(symbols[first]), f::StatementOf(symbols[first + 1])};
    FormulaLineResult* own[2] = {lines[first], lines[first + 1]};
    if (statements[0] == nullptr || statements[1] == nullptr || own[0] == nullptr || own[1] == nullptr ||
        own[0] == own[1] || start != 0) {
        // Only a whole computation is taken; a partial one is left to the
        // statements before their input is evaluated.
        return false;
    }
    // The second averages the first's line.
    const CExpressionNode* read = statements[1]->Root() != nullptr && statements[1]->Root()->op == FormulaOp::Call
                                      ? statements[1]->Root()->arguments.front()
                                      : nullptr;
    int code = CExpression::kNotFound;
    if (read == nullptr || read->op != FormulaOp::Name ||
        statements[1]->ResolveName(read->text, code, -1) != symbols[first] || code != CExpression::kVariable) {
        return false;
    }
    EvalValue records[2];
    std::optional<double> weights[2];
    for (int s = 0; s < 2; ++s) {
        CExpression::PrepareLineRecord(records[s], *own[s], start, end);
        weights[s] = WeightOf(*statements[s], records[s]);
        if (!weights[s]) return false;
    }
    // The series the first averages, as its statement reads it.
    FormulaAveragePair pair;
    pair.series_.Reset(records[0]);
    statements[0]->Evaluate(statements[0]->Root()->arguments.front(), &pair.series_);
    const int n = pair.series_.Count();
    if (pair.series_.Data() == nullptr || n < 1 || !f::TakesAll(*own[0], n, start, end) ||
        !f::TakesAll(*own[1], n, start, end) || own[0]->contextWord != own[1]->contextWord ||
        pair.series_.Series() == &own[0]->values || pair.series_.Series() == &own[1]->values) {
        return false;
    }
    bool resized[2] = {};
    for (int s = 0; s < 2; ++s) {
        resized[s] = own[s]->IsEmpty();
        if (resized[s]) own[s]->Resize(n, 0);
    }
    if (own[0]->Count() != n || own[1]->Count() != n) {
        // Short of memory: the lines are left to the statements as they were.
        for (int s = 0; s < 2; ++s) {
            if (resized[s]) own[s]->FreeValues();
        }
        return false;
    }
    for (FormulaLineResult* line : own) line->values.ForgetValid();
    FormulaRecursion a;
    FormulaRecursion b;
    auto step = [](double w) {
        return [w](double y, double value, int) { return FormulaRecursiveStep(w, y, value); };
    };
    FormulaRecursion::RunChained(a, b, pair.series_.Data(), own[0]->values.Values(), own[1]->values.Values(), n,
                                 step(*weights[0]), step(*weights[1]));
    for (int s = 0; s < 2; ++s) {
        static_cast<CExpValue*>(symbols[first + s])->SetLineValues(&own[s]->values, own[s]->Count(), start, end);
    }
    return true;
}
