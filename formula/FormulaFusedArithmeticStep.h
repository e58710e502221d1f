#pragma once
// Arithmetic of a statement fused into one block step: a binary operator
// (+ - * /) whose operands may each be a product of an operand and a
// constant, and whose result may be multiplied by a constant, as in
// "3*K-2*D" or "(C-L)/(H-L)*100". Each element goes through every operator
// in one loop instead of one loop per operator, with the results the
// separate steps give: each operator keeps its own rule of the invalid
// marker before its first computed element and 0.0 after it.

#include <cstdint>
#include <memory>
#include <optional>

#include "formula/FormulaBlockStep.h"

class FormulaFusedArithmeticStep final : public FormulaBlockStep {
public:
    // The constants the operands and the result are multiplied by; none:
    // taken as they are.
    struct Factors {
        std::optional<double> left;
        std::optional<double> right;
        std::optional<double> result;
    };

    // The step of the operator code with the factors; null for an operator
    // other than + - * /.
    static std::unique_ptr<FormulaBlockStep> Make(std::uint8_t op, const Factors& factors);

    bool Prepare(int n, const Input* inputs, const FormulaCall::Operand* values) override;
    int Run(const Block& block, double* out) override;
    bool Started() const override;

    // What an operand is for the run.
    enum class Side : std::uint8_t { Series, Single, Product };
    // The state of a run: the singles, the factors and whether each
    // operator has computed an element yet (the operands' products, the
    // operator, the result's product).
    struct State {
        double single[2] = {};
        double factor[2] = {};
        double resultFactor = 0.0;
        bool started[4] = {};
    };
    using Kernel = void (*)(State& state, const double* left, const double* right, double* out, int count);

private:
    FormulaFusedArithmeticStep(std::uint8_t op, const Factors& factors) : op_(op), factors_(factors) {}

    std::uint8_t op_;
    Factors factors_;
    State state_;
    Kernel kernel_ = nullptr;
};
