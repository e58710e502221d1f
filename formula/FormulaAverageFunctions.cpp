#include "formula/FormulaLibraryFunctions.h"

#include "formula/CFormulaMap.h"
#include "formula/FormulaCall.h"
#include "formula/FormulaWindowScan.h"

namespace formula_averages {

// A recursive average of argument 0: y becomes weight * x + (1 - weight)
// * y, weight(i) giving the weight at bar i.
template <class Weight>
double RecursiveAverage(FormulaCall& call, Weight weight) {
    return ScanSeriesArgument(call, [&weight](const double* values, int n, double* out) {
        ScanFormulaRecursion(values, n, out, [&weight](double y, double value, int i) {
            const double w = weight(i);
            return IsFormulaValid(w) ? w * value + (1.0 - w) * y : kFormulaInvalid;
        });
    });
}

// MA(X,N): the mean of the last N values.
double MovingAverage(FormulaCall& call) {
    return ScanWindowArgument(call, 1, [](const double* values, int n, int period, double* out) {
        double sum = 0.0;
        ScanFormulaWindow(
            values, n, period, out, [&sum, values](int i, bool valid) { sum += valid ? values[i] : 0.0; },
            [&sum, values](int j, bool valid) { sum -= valid ? values[j] : 0.0; },
            [&sum](int, int count) { return sum / count; });
    });
}

// EMA(X,N): Y = (2 * X + (N - 1) * Y') / (N + 1), from the first value.
double ExponentialAverage(FormulaCall& call) {
    const int period = call.BarCount(1);
    if (period < 1) return kFormulaInvalid;
    const double weight = 2.0 / (period + 1);
    return RecursiveAverage(call, [weight](int) { return weight; });
}

// SMA(X,N,M): Y = (M * X + (N - M) * Y') / N, from the first value.
double SmoothedAverage(FormulaCall& call) {
    const int period = call.BarCount(1);
    const double m = call.Argument(2).Last();
    if (period < 1 || !IsFormulaValid(m)) return kFormulaInvalid;
    const double weight = m / period;
    return RecursiveAverage(call, [weight](int) { return weight; });
}

// DMA(X,A): Y = A * X + (1 - A) * Y', A a number or a series.
double DynamicAverage(FormulaCall& call) {
    const FormulaCall::Operand& a = call.Argument(1);
    return RecursiveAverage(call, [&a](int i) { return a.At(i); });
}

// WMA(X,N): the mean of the last N values weighted N (newest) down to 1.
double WeightedAverage(FormulaCall& call) {
    return ScanWindowArgument(call, 1, [](const double* values, int n, int period, double* out) {
        const double weights = period * (period + 1.0) / 2.0;
        double sum = 0.0;
        double weighted = 0.0;
        // Each bar shifts every weight down by one: the window's sum leaves
        // the weighted sum before the new value comes in at weight N.
        ScanFormulaWindow(
            values, n, period, out,
            [&, values](int i, bool valid) {
                const double value = valid ? values[i] : 0.0;
                weighted += period * value - sum;
                sum += value;
            },
            [&sum, values](int j, bool valid) { sum -= valid ? values[j] : 0.0; },
            [&weighted, weights](int, int) { return weighted / weights; });
    });
}

}  // namespace formula_averages

void AddAverageFunctions(CFormulaMap& functions) {
    namespace f = formula_averages;
    AddFormulaFunction(functions, "MA", 2, "MA(X,N) X的N日简单移动平均", &FormulaCall::Entry<&f::MovingAverage>);
    AddFormulaFunction(functions, "EMA", 2, "EMA(X,N) X的N日指数移动平均", &FormulaCall::Entry<&f::ExponentialAverage>);
    AddFormulaFunction(functions, "SMA", 3, "SMA(X,N,M) X的N日移动平均,M为权重",
                       &FormulaCall::Entry<&f::SmoothedAverage>);
    AddFormulaFunction(functions, "WMA", 2, "WMA(X,N) X的N日加权移动平均", &FormulaCall::Entry<&f::WeightedAverage>);
    AddFormulaFunction(functions, "DMA", 2, "DMA(X,A) X的动态移动平均,A为平滑因子",
                       &FormulaCall::Entry<&f::DynamicAverage>);
}
