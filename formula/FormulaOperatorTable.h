#pragma once
// The evaluator's table of operator handlers, indexed by node code and
// filled once on first use. A code without a handler (names, and "!"
// between two operands) takes the name evaluation. Element-wise operators
// also make the steps that evaluate them block by block.

#include <array>
#include <cstdint>
#include <memory>

class CExpression;
class CExpressionNode;
class EvalValue;
class FormulaBlockStep;

// node, result record (may be null), the evaluating expression, the slots
// for the operands' returned values and their records.
using FormulaOperator = double (*)(const CExpressionNode& node, EvalValue* result, CExpression& expression,
                                   double& left, double& right, EvalValue& leftRecord, EvalValue& rightRecord);

class FormulaOperatorTable {
public:
    // The children an element-wise operator reads, in order.
    enum Children : std::uint8_t { kNoChildren = 0, kLeftChild = 1, kRightChild = 2, kBothChildren = 3 };
    struct BlockOperator {
        Children children = kNoChildren;
        std::unique_ptr<FormulaBlockStep> (*make)() = nullptr;
    };

    static const FormulaOperatorTable& Instance();

    FormulaOperator Get(int code) const {
        return code >= 0 && code < static_cast<int>(handlers_.size()) ? handlers_[code] : nullptr;
    }
    void Set(int code, FormulaOperator handler) { handlers_[code] = handler; }
    // How the code evaluates block-wise; make is null when it cannot.
    const BlockOperator& GetBlockStep(std::uint8_t code) const { return blockSteps_[code]; }
    void SetBlockStep(std::uint8_t code, Children children, std::unique_ptr<FormulaBlockStep> (*make)()) {
        blockSteps_[code] = {children, make};
    }

private:
    FormulaOperatorTable();

    std::array<FormulaOperator, 256> handlers_{};
    std::array<BlockOperator, 256> blockSteps_{};
};
