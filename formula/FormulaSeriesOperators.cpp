/*
 * Computes unary and binary operators over single values or whole series, and registers each one
 * under its code both as a node evaluator and as a block-wise step. An evaluator first evaluates
 * the child nodes into records. Operands without series data are computed and returned directly,
 * while a series is written into the result and announced by returning kFormulaSeriesMarker. Both
 * routes share the same element functions and a FormulaElementFill, whose started state is carried
 * from element to element. Elements must therefore be written in index order, or the invalid
 * markers would not stay in front of the first computed one.
 */
#include "formula/FormulaSeriesOperators.h"

#include <algorithm>
#include <cmath>

#include "formula/CExpression.h"
#include "formula/CExpressionNode.h"
#include "formula/CompileError.h"
#include "formula/EvalValue.h"
#include "formula/FormulaBinaryElement.h"
#include "formula/FormulaBlockStep.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaOp.h"
#include "formula/FormulaOperatorTable.h"
#include "formula/FormulaSeriesFill.h"

namespace formula_series_operators {

struct Power : BinaryOperation {
    static double Apply(double a, double b) { return std::pow(a, b); }
};
struct Less : BinaryOperation {
    static double Apply(double a, double b) { return a < b ? 1.0 : 0.0; }
};
struct Greater : BinaryOperation {
    static double Apply(double a, double b) { return a > b ? 1.0 : 0.0; }
};
// The comparison is exact, without tolerance: 0.1 + 0.2 against 0.3 gives 0.0.
struct Equal : BinaryOperation {
    static double Apply(double a, double b) { return a == b ? 1.0 : 0.0; }
};
struct GreaterEqual : BinaryOperation {
    static double Apply(double a, double b) { return a >= b ? 1.0 : 0.0; }
};
struct LessEqual : BinaryOperation {
    static double Apply(double a, double b) { return a <= b ? 1.0 : 0.0; }
};
struct NotEqual : BinaryOperation {
    static double Apply(double a, double b) { return a != b ? 1.0 : 0.0; }
};
// A nonzero operand counts as true, negative and fractional ones included. The single | evaluates
// both tests without a branch, and binds tighter than ?:, so the whole test is the condition.
struct Or : BinaryOperation {
    static double Apply(double a, double b) { return (a != 0.0) | (b != 0.0) ? 1.0 : 0.0; }
};
struct And : BinaryOperation {
    static double Apply(double a, double b) { return (a != 0.0) & (b != 0.0) ? 1.0 : 0.0; }
};

// The elements of Op over operands that are each a series (l, r) or a
// single value (a, b), in order through fill.
template <class Op, bool Checked>
void FillBinaryElements(FormulaElementFill& fill, double* out, int count, const double* l, double a,
                        const double* r, double b) {
    // At least one of l and r must be a series, as the last branch reads r untested. Choosing the
    // case here keeps that choice out of the element loop.
    if (l != nullptr && r != nullptr) {
        fill.Run(out, count, [l, r](int i, double& v) { return ComputeBinaryElement<Op, Checked>(l[i], r[i], v); });
    } else if (l != nullptr) {
        fill.Run(out, count, [l, b](int i, double& v) { return ComputeBinaryElement<Op, Checked>(l[i], b, v); });
    } else {
        fill.Run(out, count, [r, a](int i, double& v) { return ComputeBinaryElement<Op, Checked>(a, r[i], v); });
    }
}

// A single operand only takes part when it has a value; series operands
// are looked over first, as most have a value everywhere, unless known to
// (lValid, rValid).
template <class Op>
void FillBinary(FormulaElementFill& fill, double* out, int count, const double* l, double a, const double* r,
                double b, bool lValid = false, bool rValid = false) {
    // A null pointer stands for a single operand, which the callers have tested already. The scan
    // runs only for a series not known to be valid, and an empty one passes it.
    const bool valid = (l == nullptr || lValid || AllFormulaValid(l, count)) &&
                       (r == nullptr || rValid || AllFormulaValid(r, count));
    // With every operand valid, the loop can drop the marker test on each element.
    if (valid) {
        FillBinaryElements<Op, false>(fill, out, count, l, a, r, b);
    } else {
        FillBinaryElements<Op, true>(fill, out, count, l, a, r, b);
    }
}

// Only the right operand is a series: no element is computed when the
// left value is missing (or the divisor, for the left operand).
template <class Op>
double EvaluateBinary(const CExpressionNode& node, EvalValue* result, CExpression& expression, double& left,
                      double& right, EvalValue& leftRecord, EvalValue& rightRecord) {
    // Both children are evaluated, left first, even for And and Or: there is no short circuit.
    left = expression.Evaluate(node.Left(), &leftRecord);
    right = expression.Evaluate(node.Right(), &rightRecord);
    const double* l = leftRecord.Data();
    const double* r = rightRecord.Data();
    if (l == nullptr && r == nullptr) return SingleBinary<Op>(left, right);
    // A series needs a record to be written into, so without one the answer is the invalid marker.
    if (result == nullptr) return kFormulaInvalid;
    // The result is as long as the longer operand, but only the shared length is computed: with 5
    // and 3 elements, 0 to 2 are computed and 3 and 4 become 0.0.
    const int n = std::max(leftRecord.Count(), rightRecord.Count());
    double* out = result->PrepareSeries(n);
    if (out == nullptr) return kFormulaInvalid;
    int computable = std::min(leftRecord.Count(), rightRecord.Count());
    // A single operand does not limit the length, so the minimum above is replaced by the series'
    // own count. An unusable single value gives 0: nothing is run, and Finish sets all n elements
    // to 0.0.
    if (r == nullptr) computable = UsableSingle<Op>(right, true) ? leftRecord.Count() : 0;
    if (l == nullptr) computable = UsableSingle<Op>(left, false) ? rightRecord.Count() : 0;
    FormulaElementFill fill;
    FillBinary<Op>(fill, out, computable, l, left, r, right);
    // Must follow the fill, whose started state it reads. When no element was computed, it
    // overwrites the markers already written with 0.0.
    fill.Finish(out, n, computable);
    return kFormulaSeriesMarker;
}

// The same block-wise, over operands of one length; the plan tells which
// series have a value everywhere.
template <class Op>
class BinaryBlockStep final : public FormulaBlockStep {
public:
    // Resets the fill, since a started state left from earlier blocks would suppress the leading
    // markers. Returns false when neither operand is a series or the single one is unusable.
    bool Prepare(int, const Input* inputs, const FormulaCall::Operand*) override {
        left_ = inputs[0];
        right_ = inputs[1];
        fill_ = FormulaElementFill();
        if (left_.isSeries && right_.isSeries) return true;
        if (left_.isSeries) return UsableSingle<Op>(right_.single, true);
        return right_.isSeries && UsableSingle<Op>(left_.single, false);
    }
    // Blocks must arrive in index order, because fill_ carries the started state from one to the
    // next. A single operand needs a null input pointer, by which FillBinary tells it from a
    // series.
    int Run(const Block& block, double* out) override {
        FillBinary<Op>(fill_, out, block.count, block.inputs[0], left_.single, block.inputs[1], right_.single,
                       block.valid[0], block.valid[1]);
        // The output may begin with invalid markers, so no validity is claimed for it.
        return kValidityUnknown;
    }
    bool Started() const override { return fill_.Started(); }

private:
    Input left_;
    Input right_;
    FormulaElementFill fill_;
};

// Defaults for functions defined everywhere. An operation replaces them by declaring members of
// the same name, which the templates find through Op at compile time; nothing here is virtual.
struct UnaryOperation {
    static constexpr bool kReportsDomain = false;
    static bool InDomain(double) { return true; }
};

struct Not : UnaryOperation {
    static double Apply(double x) { return x == 0.0 ? 1.0 : 0.0; }
};
struct Absolute : UnaryOperation {
    static double Apply(double x) { return std::fabs(x); }
};
struct Sin : UnaryOperation {
    static double Apply(double x) { return std::sin(x); }
};
struct Cos : UnaryOperation {
    static double Apply(double x) { return std::cos(x); }
};
// exp(710) overflows to infinity, which ComputeUnaryElement turns into 0.0, not computed.
struct Exp : UnaryOperation {
    static double Apply(double x) { return std::exp(x); }
};
// Zero is in the domain, whereas Logx excludes it because its logarithm is infinite. NaN fails
// either comparison.
struct Sqrt : UnaryOperation {
    static constexpr bool kReportsDomain = true;
    static bool InDomain(double x) { return x >= 0.0; }
    static double Apply(double x) { return std::sqrt(x); }
};
struct Logx : UnaryOperation {
    static constexpr bool kReportsDomain = true;
    static bool InDomain(double x) { return x > 0.0; }
    static double Apply(double x) { return std::log(x); }
};
struct Tg : UnaryOperation {
    static double Apply(double x) { return std::tan(x); }
};
// At x = 0 the division gives infinity, so the element counts as not computed.
struct Ctg : UnaryOperation {
    static double Apply(double x) { return 1.0 / std::tan(x); }
};
// Outside [-1, 1] the result is NaN and is dropped by the finiteness test; as kReportsDomain stays
// false, no error is posted.
struct Asin : UnaryOperation {
    static double Apply(double x) { return std::asin(x); }
};
struct Acos : UnaryOperation {
    static double Apply(double x) { return std::acos(x); }
};
struct Atg : UnaryOperation {
    static double Apply(double x) { return std::atan(x); }
};

// Sets out on every path, which FormulaElementFill relies on: once started, it stores the value
// without looking at the return. Sqrt of -4 fails InDomain, so Apply is skipped, out is 0.0 and
// the return is false.
template <class Op, bool Checked = true>
bool ComputeUnaryElement(double x, double& out) {
    const bool usable = (!Checked || IsFormulaValid(x)) & Op::InDomain(x);
    const double value = usable ? Op::Apply(x) : 0.0;
    const bool computed = usable & IsFiniteFormulaResult(value);
    out = computed ? value : 0.0;
    return computed;
}

// Unlike an element before the first computed one, a single value that cannot be computed gives
// 0.0, not the marker. Domain errors are posted only here; series elements outside the domain
// become uncomputed silently.
template <class Op>
double SingleUnary(double x, const EvalValue* result) {
    if (!HasSingleValue(x)) return 0.0;
    if (Op::kReportsDomain && !Op::InDomain(x)) {
        // A null result has no flags to ask and counts as wanting the report.
        if (result == nullptr || result->TestFlags(EvalValue::kReportErrors) != 0) PostCompileError(-1004);
        return 0.0;
    }
    double value = 0.0;
    // The return can be ignored, as value is already 0.0 when nothing was computed.
    ComputeUnaryElement<Op>(x, value);
    return value;
}

// "!" finds its operand in the right child, the others in the left.
template <class Op>
double EvaluateUnary(const CExpressionNode& node, EvalValue* result, CExpression& expression, double& left, double&,
                     EvalValue& leftRecord, EvalValue&) {
    left = expression.Evaluate(node.op == FormulaOp::Not ? node.Right() : node.Left(), &leftRecord);
    const double* x = leftRecord.Data();
    if (x == nullptr) return SingleUnary<Op>(left, result);
    if (result == nullptr) return kFormulaInvalid;
    const int n = leftRecord.Count();
    double* out = result->PrepareSeries(n);
    if (out == nullptr) return kFormulaInvalid;
    // One operand sets both lengths, so no tail is left over; Finish matters only when no element
    // was computed.
    FillFormulaSeries(out, n, n, [x](int i, double& v) { return ComputeUnaryElement<Op>(x[i], v); });
    return kFormulaSeriesMarker;
}

// Block-wise counterpart of EvaluateUnary, with the same need for blocks in index order. A single
// operand is refused by Prepare.
template <class Op>
class UnaryBlockStep final : public FormulaBlockStep {
public:
    bool Prepare(int, const Input* inputs, const FormulaCall::Operand*) override {
        fill_ = FormulaElementFill();
        return inputs[0].isSeries;
    }
    int Run(const Block& block, double* out) override {
        const double* x = block.inputs[0];
        // Known validity removes only the marker test; domain and finiteness are still checked for
        // each element.
        if (block.valid[0]) {
            fill_.Run(out, block.count, [x](int i, double& v) { return ComputeUnaryElement<Op, false>(x[i], v); });
        } else {
            fill_.Run(out, block.count, [x](int i, double& v) { return ComputeUnaryElement<Op>(x[i], v); });
        }
        return kValidityUnknown;
    }
    bool Started() const override { return fill_.Started(); }

private:
    FormulaElementFill fill_;
};

// Registers both routes under one code, so that they compute the same operation.
template <class Op>
void SetBinary(FormulaOperatorTable& table, std::uint8_t code) {
    table.Set(code, &EvaluateBinary<Op>);
    table.SetBlockStep(code, FormulaOperatorTable::kBothChildren, &MakeFormulaBlockStep<BinaryBlockStep<Op>>);
}

template <class Op>
void SetUnary(FormulaOperatorTable& table, std::uint8_t code) {
    table.Set(code, &EvaluateUnary<Op>);
    // Must name the same child that EvaluateUnary reads, or the two routes would take different
    // operands.
    const auto child = code == FormulaOp::Not ? FormulaOperatorTable::kRightChild : FormulaOperatorTable::kLeftChild;
    table.SetBlockStep(code, child, &MakeFormulaBlockStep<UnaryBlockStep<Op>>);
}

}  // namespace formula_series_operators

// Each call pairs an operation type with its code. The compiler cannot check the pairing: a wrong
// code would still build and bind the operator to another computation.
void RegisterSeriesOperators(FormulaOperatorTable& table) {
    namespace ops = formula_series_operators;
    ops::SetBinary<ops::Plus>(table, FormulaOp::Plus);
    ops::SetBinary<ops::Minus>(table, FormulaOp::Minus);
    ops::SetBinary<ops::Multiply>(table, FormulaOp::Multiply);
    ops::SetBinary<ops::Divide>(table, FormulaOp::Divide);
    ops::SetBinary<ops::Power>(table, FormulaOp::Power);
    ops::SetBinary<ops::Less>(table, FormulaOp::Less);
    ops::SetBinary<ops::Greater>(table, FormulaOp::Greater);
    ops::SetBinary<ops::Equal>(table, FormulaOp::Equal);
    ops::SetBinary<ops::GreaterEqual>(table, FormulaOp::GreaterEqual);
    ops::SetBinary<ops::LessEqual>(table, FormulaOp::LessEqual);
    ops::SetBinary<ops::NotEqual>(table, FormulaOp::NotEqual);
    ops::SetBinary<ops::Or>(table, FormulaOp::Or);
    ops::SetBinary<ops::And>(table, FormulaOp::And);
    ops::SetUnary<ops::Not>(table, FormulaOp::Not);
    ops::SetUnary<ops::Absolute>(table, FormulaOp::Absolute);
    ops::SetUnary<ops::Sin>(table, FormulaOp::Sin);
    ops::SetUnary<ops::Cos>(table, FormulaOp::Cos);
    ops::SetUnary<ops::Exp>(table, FormulaOp::Exp);
    ops::SetUnary<ops::Sqrt>(table, FormulaOp::Sqrt);
    ops::SetUnary<ops::Logx>(table, FormulaOp::Logx);
    ops::SetUnary<ops::Tg>(table, FormulaOp::Tg);
    ops::SetUnary<ops::Ctg>(table, FormulaOp::Ctg);
    ops::SetUnary<ops::Asin>(table, FormulaOp::Asin);
    ops::SetUnary<ops::Acos>(table, FormulaOp::Acos);
    ops::SetUnary<ops::Atg>(table, FormulaOp::Atg);
}
