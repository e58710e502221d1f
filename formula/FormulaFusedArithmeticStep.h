#pragma once
// Arithmetic of a statement fused into one block step: a binary operator
// (+ - * /) whose operands may each be a product of an operand and a
// constant or a difference of two series, and whose result may be
// multiplied by a constant, as in "3*K-2*D" or "(C-L)/(H-L)*100". Each
// element goes through every operator in one loop instead of one loop per
// operator, with the results the separate steps give: each operator keeps
// its own rule of the invalid marker before its first computed element and
// 0.0 after it.

#include <cstdint>
#include <memory>
#include <optional>

#include "formula/FormulaBlockStep.h"

class FormulaFusedArithmeticStep final : public FormulaBlockStep {
public:
    // The constants the operands and the result are multiplied by (none:
    // taken as they are), and which operands are differences; each
    // operand reads one input, a difference two.
    struct Operands {
        std::optional<double> left;
        std::optional<double> right;
        std::optional<double> result;
        bool leftDifference = false;
        bool rightDifference = false;
    };

    // The step of the operator code with the operands; null for an operator
    // other than + - * /.
    static std::unique_ptr<FormulaBlockStep> Make(std::uint8_t op, const Operands& operands);

    bool Prepare(int n, const Input* inputs, const FormulaCall::Operand* values) override;
    int Run(const Block& block, double* out) override;
    bool Started() const override;

    // What an operand is for the run.
    enum class Side : std::uint8_t { Series, Single, Product, Difference };
    // The state of a run: the singles, the factors and whether each
    // operator has computed an element yet (the operands' products or
    // differences, the operator, the result's product).
    struct State {
        double single[2] = {};
        double factor[2] = {};
        double resultFactor = 0.0;
        bool started[4] = {};
    };
    // series: the left operand's one or two, then the right one's; known:
    // every series of a difference has a value at each element.
    using Kernel = void (*)(State& state, const double* const* series, bool known, double* out, int count);

private:
    FormulaFusedArithmeticStep(std::uint8_t op, const Operands& operands) : op_(op), operands_(operands) {}

    std::uint8_t op_;
    Operands operands_;
    State state_;
    // The block input of each of the kernel's series, -1 for none.
    int slots_[4] = {-1, -1, -1, -1};
    Kernel kernel_ = nullptr;
};
