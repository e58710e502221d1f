#pragma once
// How a binary operator computes one element, and the four arithmetic
// operators: the rules the whole-series, block-wise and fused evaluations
// share.

#include "formula/FormulaMarkers.h"
#include "formula/FormulaSeriesFill.h"

namespace formula_series_operators {

// A single operand without a value; a series marker returned without a
// series is a failed evaluation, so it has none either.
inline bool HasSingleValue(double value) { return value != kFormulaInvalid && value != kFormulaSeriesMarker; }

struct BinaryOperation {
    static constexpr bool kDivision = false;
};

struct Plus : BinaryOperation {
    static double Apply(double a, double b) { return a + b; }
};
struct Minus : BinaryOperation {
    static double Apply(double a, double b) { return a - b; }
};
struct Multiply : BinaryOperation {
    static double Apply(double a, double b) { return a * b; }
};
struct Divide : BinaryOperation {
    static constexpr bool kDivision = true;
    static double Apply(double a, double b) { return a / b; }
};

// The tests are combined without short cuts, so that whole-series loops
// vectorise. Without Checked the operands are known to have values.
template <class Op, bool Checked = true>
bool ComputeBinaryElement(double a, double b, double& out) {
    const double value = Op::Apply(a, b);
    bool computed = (!Op::kDivision | (b != 0.0)) & IsFiniteFormulaResult(value);
    if constexpr (Checked) computed &= IsFormulaValid(a) & IsFormulaValid(b);
    out = computed ? value : 0.0;
    return computed;
}

template <class Op>
double SingleBinary(double left, double right) {
    double value = 0.0;
    if (!HasSingleValue(left) || !HasSingleValue(right)) return 0.0;
    ComputeBinaryElement<Op>(left, right, value);
    return value;
}

// With one operand a series, the elements the other lets be computed: none
// when it has no value (or is a zero divisor).
template <class Op>
bool UsableSingle(double value, bool divisor) {
    return HasSingleValue(value) && !(Op::kDivision && divisor && value == 0.0);
}

}  // namespace formula_series_operators
