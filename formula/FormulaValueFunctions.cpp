#include "formula/FormulaLibraryFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "formula/CFormulaMap.h"
#include "formula/FormulaCall.h"
#include "formula/FormulaSeriesFill.h"

namespace formula_values {

using Operand = FormulaCall::Operand;
// No result where the function is not defined.
using Result = std::optional<double>;

// Applies compute(i, out) -> computed to every element of the longest
// argument, or once for single arguments (0.0 when not computed), as the
// operators do.
template <class Compute>
double ElementWise(FormulaCall& call, Compute compute) {
    const int n = call.SeriesLength();
    if (n == 0) {
        double value = 0.0;
        compute(0, value);
        return value;
    }
    double* out = call.Result(n);
    if (out == nullptr) return kFormulaInvalid;
    FillFormulaSeries(out, n, n, compute);
    return kFormulaSeriesMarker;
}

// f(values) gives the result, if any, for arguments that all have a value.
template <std::size_t N, class F>
double MapArguments(FormulaCall& call, F f) {
    std::array<const Operand*, N> arguments;
    for (std::size_t k = 0; k < N; ++k) arguments[k] = &call.Argument(static_cast<int>(k));
    return ElementWise(call, [&arguments, &f](int i, double& out) {
        std::array<double, N> values;
        bool computed = true;
        for (std::size_t k = 0; k < N; ++k) {
            values[k] = arguments[k]->At(i);
            computed = computed && IsFormulaValid(values[k]);
        }
        const std::optional<double> result = computed ? f(values) : std::nullopt;
        computed = result.has_value() && IsFiniteFormulaResult(*result);
        out = computed ? *result : 0.0;
        return computed;
    });
}

template <class F>
double MapOne(FormulaCall& call, F f) {
    return MapArguments<1>(call, [&f](const std::array<double, 1>& x) { return f(x[0]); });
}

template <class F>
double MapTwo(FormulaCall& call, F f) {
    return MapArguments<2>(call, [&f](const std::array<double, 2>& x) { return f(x[0], x[1]); });
}

// IF(X,A,B): A where X is true, else B; only the value taken must exist.
double Choose(FormulaCall& call) {
    const Operand& condition = call.Argument(0);
    const Operand& yes = call.Argument(1);
    const Operand& no = call.Argument(2);
    return ElementWise(call, [&](int i, double& out) {
        const double test = condition.At(i);
        const double value = !IsFormulaValid(test) ? kFormulaInvalid : test != 0.0 ? yes.At(i) : no.At(i);
        const bool computed = IsFormulaValid(value);
        out = computed ? value : 0.0;
        return computed;
    });
}

// MAX(A,B): the larger of A and B.
double Larger(FormulaCall& call) {
    return MapTwo(call, [](double a, double b) -> Result { return std::max(a, b); });
}

// MIN(A,B): the smaller of A and B.
double Smaller(FormulaCall& call) {
    return MapTwo(call, [](double a, double b) -> Result { return std::min(a, b); });
}

// MOD(A,B): the remainder of A divided by B, with the sign of A.
double Remainder(FormulaCall& call) {
    return MapTwo(call, [](double a, double b) -> Result { return b != 0.0 ? Result(std::fmod(a, b)) : std::nullopt; });
}

// POW(A,B): A raised to the power B.
double RaiseToPower(FormulaCall& call) {
    return MapTwo(call, [](double a, double b) -> Result { return std::pow(a, b); });
}

// ABS(X): the absolute value of X.
double AbsoluteValue(FormulaCall& call) {
    return MapOne(call, [](double x) -> Result { return std::fabs(x); });
}

// ROUND(X): X rounded to the nearest whole number, halves away from zero.
double RoundValue(FormulaCall& call) {
    return MapOne(call, [](double x) -> Result { return std::round(x); });
}

// INTPART(X): X without its fraction.
double IntegerPart(FormulaCall& call) {
    return MapOne(call, [](double x) -> Result { return std::trunc(x); });
}

// LN(X): the natural logarithm of X, for X > 0.
double NaturalLogarithm(FormulaCall& call) {
    return MapOne(call, [](double x) -> Result { return x > 0.0 ? Result(std::log(x)) : std::nullopt; });
}

// LOG(X): the base-10 logarithm of X, for X > 0.
double Logarithm(FormulaCall& call) {
    return MapOne(call, [](double x) -> Result { return x > 0.0 ? Result(std::log10(x)) : std::nullopt; });
}

// SIGN(X): 1 for positive X, -1 for negative, 0 for 0.
double SignOf(FormulaCall& call) {
    return MapOne(call, [](double x) -> Result { return x > 0.0 ? 1.0 : x < 0.0 ? -1.0 : 0.0; });
}

// NOT(X): 1 where X is 0, else 0.
double Negation(FormulaCall& call) {
    return MapOne(call, [](double x) -> Result { return x == 0.0 ? 1.0 : 0.0; });
}

// REVERSE(X): -X.
double Reverse(FormulaCall& call) {
    return MapOne(call, [](double x) -> Result { return -x; });
}

// BETWEEN(A,B,C): 1 when A lies between B and C (either order, ends
// included), else 0.
double Between(FormulaCall& call) {
    return MapArguments<3>(call, [](const std::array<double, 3>& x) -> Result {
        const bool inside = (x[1] <= x[0] && x[0] <= x[2]) || (x[2] <= x[0] && x[0] <= x[1]);
        return inside ? 1.0 : 0.0;
    });
}

// CONST(X): the value of X at the last bar, as a single value.
double Constant(FormulaCall& call) { return call.Argument(0).Last(); }

}  // namespace formula_values

void AddValueFunctions(CFormulaMap& functions) {
    namespace f = formula_values;
    AddFormulaFunction(functions, "IF", 3, "IF(X,A,B) X成立取A,否则取B", &FormulaCall::Entry<&f::Choose>);
    AddFormulaFunction(functions, "MAX", 2, "MAX(A,B) A和B中的较大值", &FormulaCall::Entry<&f::Larger>);
    AddFormulaFunction(functions, "MIN", 2, "MIN(A,B) A和B中的较小值", &FormulaCall::Entry<&f::Smaller>);
    AddFormulaFunction(functions, "MOD", 2, "MOD(A,B) A除以B的余数", &FormulaCall::Entry<&f::Remainder>);
    AddFormulaFunction(functions, "POW", 2, "POW(A,B) A的B次幂", &FormulaCall::Entry<&f::RaiseToPower>);
    AddFormulaFunction(functions, "ABS", 1, "ABS(X) X的绝对值", &FormulaCall::Entry<&f::AbsoluteValue>);
    AddFormulaFunction(functions, "ROUND", 1, "ROUND(X) X四舍五入取整", &FormulaCall::Entry<&f::RoundValue>);
    AddFormulaFunction(functions, "INTPART", 1, "INTPART(X) X的整数部分", &FormulaCall::Entry<&f::IntegerPart>);
    AddFormulaFunction(functions, "LN", 1, "LN(X) X的自然对数", &FormulaCall::Entry<&f::NaturalLogarithm>);
    AddFormulaFunction(functions, "LOG", 1, "LOG(X) X的常用对数", &FormulaCall::Entry<&f::Logarithm>);
    AddFormulaFunction(functions, "SIGN", 1, "SIGN(X) X的符号", &FormulaCall::Entry<&f::SignOf>);
    AddFormulaFunction(functions, "NOT", 1, "NOT(X) X不成立", &FormulaCall::Entry<&f::Negation>);
    AddFormulaFunction(functions, "REVERSE", 1, "REVERSE(X) X的相反数", &FormulaCall::Entry<&f::Reverse>);
    AddFormulaFunction(functions, "BETWEEN", 3, "BETWEEN(A,B,C) A处于B和C之间", &FormulaCall::Entry<&f::Between>);
    AddFormulaFunction(functions, "CONST", 1, "CONST(X) X最后一个周期的值", &FormulaCall::Entry<&f::Constant>);
}
