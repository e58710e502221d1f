#include "formula/FormulaSeriesOperators.h"

#include <algorithm>
#include <cmath>

#include "formula/CExpression.h"
#include "formula/CExpressionNode.h"
#include "formula/CompileError.h"
#include "formula/EvalValue.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaOp.h"
#include "formula/FormulaOperatorTable.h"
#include "formula/FormulaSeriesFill.h"

namespace formula_series_operators {

// A single operand without a value; a series marker returned without a
// series is a failed evaluation, so it has none either.
bool HasSingleValue(double value) { return value != kFormulaInvalid && value != kFormulaSeriesMarker; }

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
struct Power : BinaryOperation {
    static double Apply(double a, double b) { return std::pow(a, b); }
};
struct Less : BinaryOperation {
    static double Apply(double a, double b) { return a < b ? 1.0 : 0.0; }
};
struct Greater : BinaryOperation {
    static double Apply(double a, double b) { return a > b ? 1.0 : 0.0; }
};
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
struct Or : BinaryOperation {
    static double Apply(double a, double b) { return a != 0.0 || b != 0.0 ? 1.0 : 0.0; }
};
struct And : BinaryOperation {
    static double Apply(double a, double b) { return a != 0.0 && b != 0.0 ? 1.0 : 0.0; }
};

template <class Op>
bool ComputeBinaryElement(double a, double b, double& out) {
    const double value = Op::Apply(a, b);
    const bool computed =
        IsFormulaValid(a) && IsFormulaValid(b) && (!Op::kDivision || b != 0.0) && IsFiniteFormulaResult(value);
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

// Only the right operand is a series: no element is computed when the
// left value is missing (or the divisor, for the left operand).
template <class Op>
double EvaluateBinary(const CExpressionNode& node, EvalValue* result, CExpression& expression, double& left,
                      double& right, EvalValue& leftRecord, EvalValue& rightRecord) {
    left = expression.Evaluate(node.Left(), &leftRecord);
    right = expression.Evaluate(node.Right(), &rightRecord);
    const double* l = leftRecord.Data();
    const double* r = rightRecord.Data();
    if (l == nullptr && r == nullptr) return SingleBinary<Op>(left, right);
    if (result == nullptr) return kFormulaInvalid;
    const int n = std::max(leftRecord.Count(), rightRecord.Count());
    double* out = result->PrepareSeries(n);
    if (out == nullptr) return kFormulaInvalid;
    if (l != nullptr && r != nullptr) {
        const int computable = std::min(leftRecord.Count(), rightRecord.Count());
        FillFormulaSeries(out, n, computable,
                          [l, r](int i, double& v) { return ComputeBinaryElement<Op>(l[i], r[i], v); });
    } else if (l != nullptr) {
        const double b = right;
        const bool usable = HasSingleValue(b) && !(Op::kDivision && b == 0.0);
        FillFormulaSeries(out, n, usable ? leftRecord.Count() : 0,
                          [l, b](int i, double& v) { return ComputeBinaryElement<Op>(l[i], b, v); });
    } else {
        const double a = left;
        FillFormulaSeries(out, n, HasSingleValue(a) ? rightRecord.Count() : 0,
                          [r, a](int i, double& v) { return ComputeBinaryElement<Op>(a, r[i], v); });
    }
    return kFormulaSeriesMarker;
}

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
struct Exp : UnaryOperation {
    static double Apply(double x) { return std::exp(x); }
};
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
struct Ctg : UnaryOperation {
    static double Apply(double x) { return 1.0 / std::tan(x); }
};
struct Asin : UnaryOperation {
    static double Apply(double x) { return std::asin(x); }
};
struct Acos : UnaryOperation {
    static double Apply(double x) { return std::acos(x); }
};
struct Atg : UnaryOperation {
    static double Apply(double x) { return std::atan(x); }
};

template <class Op>
bool ComputeUnaryElement(double x, double& out) {
    const bool usable = IsFormulaValid(x) && Op::InDomain(x);
    const double value = usable ? Op::Apply(x) : 0.0;
    const bool computed = usable && IsFiniteFormulaResult(value);
    out = computed ? value : 0.0;
    return computed;
}

template <class Op>
double SingleUnary(double x, const EvalValue* result) {
    if (!HasSingleValue(x)) return 0.0;
    if (Op::kReportsDomain && !Op::InDomain(x)) {
        if (result == nullptr || result->TestFlags(EvalValue::kReportErrors) != 0) PostCompileError(-1004);
        return 0.0;
    }
    double value = 0.0;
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
    FillFormulaSeries(out, n, n, [x](int i, double& v) { return ComputeUnaryElement<Op>(x[i], v); });
    return kFormulaSeriesMarker;
}

}  // namespace formula_series_operators

void RegisterSeriesOperators(FormulaOperatorTable& table) {
    namespace ops = formula_series_operators;
    table.Set(FormulaOp::Plus, &ops::EvaluateBinary<ops::Plus>);
    table.Set(FormulaOp::Minus, &ops::EvaluateBinary<ops::Minus>);
    table.Set(FormulaOp::Multiply, &ops::EvaluateBinary<ops::Multiply>);
    table.Set(FormulaOp::Divide, &ops::EvaluateBinary<ops::Divide>);
    table.Set(FormulaOp::Power, &ops::EvaluateBinary<ops::Power>);
    table.Set(FormulaOp::Less, &ops::EvaluateBinary<ops::Less>);
    table.Set(FormulaOp::Greater, &ops::EvaluateBinary<ops::Greater>);
    table.Set(FormulaOp::Equal, &ops::EvaluateBinary<ops::Equal>);
    table.Set(FormulaOp::GreaterEqual, &ops::EvaluateBinary<ops::GreaterEqual>);
    table.Set(FormulaOp::LessEqual, &ops::EvaluateBinary<ops::LessEqual>);
    table.Set(FormulaOp::NotEqual, &ops::EvaluateBinary<ops::NotEqual>);
    table.Set(FormulaOp::Or, &ops::EvaluateBinary<ops::Or>);
    table.Set(FormulaOp::And, &ops::EvaluateBinary<ops::And>);
    table.Set(FormulaOp::Not, &ops::EvaluateUnary<ops::Not>);
    table.Set(FormulaOp::Absolute, &ops::EvaluateUnary<ops::Absolute>);
    table.Set(FormulaOp::Sin, &ops::EvaluateUnary<ops::Sin>);
    table.Set(FormulaOp::Cos, &ops::EvaluateUnary<ops::Cos>);
    table.Set(FormulaOp::Exp, &ops::EvaluateUnary<ops::Exp>);
    table.Set(FormulaOp::Sqrt, &ops::EvaluateUnary<ops::Sqrt>);
    table.Set(FormulaOp::Logx, &ops::EvaluateUnary<ops::Logx>);
    table.Set(FormulaOp::Tg, &ops::EvaluateUnary<ops::Tg>);
    table.Set(FormulaOp::Ctg, &ops::EvaluateUnary<ops::Ctg>);
    table.Set(FormulaOp::Asin, &ops::EvaluateUnary<ops::Asin>);
    table.Set(FormulaOp::Acos, &ops::EvaluateUnary<ops::Acos>);
    table.Set(FormulaOp::Atg, &ops::EvaluateUnary<ops::Atg>);
}
