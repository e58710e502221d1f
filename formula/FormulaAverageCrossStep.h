#pragma once
// CROSS(MA(X,N1),MA(X,N2)) as one block step, as a screening for crossing
// averages asks it of every stock: the two windows of X summed side by
// side in whole ten-thousandths and compared as fractions, without
// dividing out either mean. That gives the comparisons of the rounded
// means when every element of X is a decimal (see FormulaWindowSum) so
// small that means of different sums never round to the same double and
// none is the invalid marker; for other series Prepare refuses.

#include <cstdint>
#include <optional>
#include <vector>

#include "formula/FormulaBlockStep.h"

class CExpressionNode;

class FormulaAverageCrossStep final : public FormulaBlockStep {
public:
    // The trees of a call CROSS(MA(X,N1),MA(X,N2)): X as the first MA
    // writes it, N1 and N2.
    struct Parts {
        const CExpressionNode* series = nullptr;
        const CExpressionNode* periods[2] = {};
    };
    // The parts of a call of the library's CROSS of two MA calls whose
    // series same(a, b) says are one; none for other trees.
    static std::optional<Parts> Of(const CExpressionNode& tree,
                                   bool (*same)(const CExpressionNode*, const CExpressionNode*));

    // Takes the whole series of a name as input (Input::values) and the
    // periods as values.
    bool Prepare(int n, const Input* inputs, const FormulaCall::Operand* values) override;
    int Run(const Block& block, double* out) override;

private:
    // X in ten-thousandths.
    std::vector<double> units_;
    // Whether the fast mean is above the slow one (all bits set) or not
    // (none), from element start_ - 1 on: the first crossing is at start_,
    // whose own and previous means both have a value.
    std::vector<std::int64_t> above_;
    int start_ = 0;
};
