#pragma once
// The evaluator's table of operator handlers, indexed by node code and
// filled once on first use. A code without a handler (names, and "!"
// between two operands) takes the name evaluation.

#include <array>

class CExpression;
class CExpressionNode;
class EvalValue;

// node, result record (may be null), the evaluating expression, the slots
// for the operands' returned values and their records.
using FormulaOperator = double (*)(const CExpressionNode& node, EvalValue* result, CExpression& expression,
                                   double& left, double& right, EvalValue& leftRecord, EvalValue& rightRecord);

class FormulaOperatorTable {
public:
    static const FormulaOperatorTable& Instance();

    FormulaOperator Get(int code) const {
        return code >= 0 && code < static_cast<int>(handlers_.size()) ? handlers_[code] : nullptr;
    }
    void Set(int code, FormulaOperator handler) { handlers_[code] = handler; }

private:
    FormulaOperatorTable();

    std::array<FormulaOperator, 256> handlers_{};
};
