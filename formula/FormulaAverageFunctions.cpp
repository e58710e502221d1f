#include "formula/FormulaLibraryFunctions.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "formula/CFormulaMap.h"
#include "formula/FormulaBlockStep.h"
#include "formula/FormulaCall.h"
#include "formula/FormulaWindowScan.h"
#include "formula/FormulaWindowSum.h"
#include "formula/FormulaWindowStep.h"

namespace formula_averages {

// A recursive average: y starts at the first element with a value and
// becomes step(y, x[i], i) at each later one. Elements without a value,
// and steps without one or that are not finite, give the invalid marker
// and leave y as it was.
class FormulaRecursion {
public:
    // valid: every element of x has a value. Returns where the results
    // that all have a value begin, or kValidityUnknown.
    template <class Step>
    [[gnu::always_inline]] int Run(const double* x, double* out, int first, int count, Step step, bool valid = false) {
        const bool startedBefore = started_;
        int k = 0;
        for (; !started_ && k < count; ++k) {
            started_ = IsFormulaValid(x[k]);
            y_ = started_ ? x[k] : y_;
            out[k] = started_ ? x[k] : kFormulaInvalid;
        }
        if (!started_) return first + count;
        const int from = startedBefore ? first : first + k - 1;
        bool clean = true;
        while (k < count) {
            const int chunk = std::min(count - k, kFormulaCleanChunk);
            clean &= valid ? RunChunk<false>(x + k, out + k, first + k, chunk, step)
                           : RunChunk<true>(x + k, out + k, first + k, chunk, step);
            k += chunk;
        }
        return clean ? from : FormulaBlockStep::kValidityUnknown;
    }

private:
    // Such elements are rare: a loop that assumes there are none keeps y's
    // chain as short as a hand loop's, and notes one on the side, off the
    // chain, in the time the chain leaves; then the careful loop runs.
    // Without Checked the elements of x are known to have a value. Whether
    // every result had one.
    template <bool Checked, class Step>
    [[gnu::always_inline]] bool RunChunk(const double* x, double* out, int first, int count, Step& step) {
        double y = y_;
        std::uint64_t flawed = 0;
        for (int k = 0; k < count; ++k) {
            if constexpr (Checked) flawed |= FormulaInvalidBit(x[k]);
            y = step(y, x[k], first + k);
            flawed |= FormulaInvalidBit(y);
            out[k] = y;
        }
        // A step scales y and adds to it, so a result that is not finite
        // makes every later one so: the last tells for the chunk.
        if (FormulaNonFiniteBit(y) == 0 && flawed == 0) {
            y_ = y;
            return true;
        }
        y = y_;
        for (int k = 0; k < count; ++k) {
            const double next = IsFormulaValid(x[k]) ? step(y, x[k], first + k) : kFormulaInvalid;
            const bool computed = IsFormulaValid(next) && IsFiniteFormulaResult(next);
            y = computed ? next : y;
            out[k] = computed ? next : kFormulaInvalid;
        }
        y_ = y;
        return false;
    }

    bool started_ = false;
    double y_ = 0.0;
};

// One step of a recursive average of weight w.
double RecursiveStep(double w, double y, double value) {
    return IsFormulaValid(w) ? w * value + (1.0 - w) * y : kFormulaInvalid;
}

// A recursive average of argument 0: y becomes weight * x + (1 - weight)
// * y, weight(i) giving the weight at bar i.
template <class Weight>
double RecursiveAverage(FormulaCall& call, Weight weight) {
    return ScanSeriesArgument(call, [&weight](const double* values, int n, double* out) {
        FormulaRecursion().Run(values, out, 0, n,
                               [&weight](double y, double value, int i) { return RecursiveStep(weight(i), y, value); });
    });
}

// MA(X,N): the mean of the last N values.
double MovingAverage(FormulaCall& call) {
    return ScanWindowArgument(call, 1, [](const double* values, int n, int period, double* out) {
        FormulaWindowSum<true>(period).Run(values, out, 0, n);
    });
}

// The weight of EMA(X,N), or none for N below one.
std::optional<double> ExponentialWeight(int period) {
    if (period < 1) return std::nullopt;
    return 2.0 / (period + 1);
}

// EMA(X,N): Y = (2 * X + (N - 1) * Y') / (N + 1), from the first value.
double ExponentialAverage(FormulaCall& call) {
    const std::optional<double> weight = ExponentialWeight(call.BarCount(1));
    if (!weight) return kFormulaInvalid;
    return RecursiveAverage(call, [w = *weight](int) { return w; });
}

// The weight of SMA(X,N,M), or none for N below one or M without a value.
std::optional<double> SmoothedWeight(int period, double m) {
    if (period < 1 || !IsFormulaValid(m)) return std::nullopt;
    return m / period;
}

// SMA(X,N,M): Y = (M * X + (N - M) * Y') / N, from the first value.
double SmoothedAverage(FormulaCall& call) {
    const int period = call.BarCount(1);
    const std::optional<double> weight = SmoothedWeight(period, call.Argument(2).Last());
    if (!weight) return kFormulaInvalid;
    return RecursiveAverage(call, [w = *weight](int) { return w; });
}

// DMA(X,A): Y = A * X + (1 - A) * Y', A a number or a series.
double DynamicAverage(FormulaCall& call) {
    const FormulaCall::Operand& a = call.Argument(1);
    return RecursiveAverage(call, [&a](int i) { return a.At(i); });
}

// EMA and SMA block by block: weight(values) is the weight, if any.
template <std::optional<double> (*Weight)(const FormulaCall::Operand*)>
class RecursiveAverageStep final : public FormulaBlockStep {
public:
    bool Prepare(int, const Input* inputs, const FormulaCall::Operand* values) override {
        const std::optional<double> weight = Weight(values);
        if (!inputs[0].isSeries || !weight) return false;
        weight_ = *weight;
        recursion_ = FormulaRecursion();
        return true;
    }
    int Run(const Block& block, double* out) override {
        const double w = weight_;
        return recursion_.Run(
            block.inputs[0], out, block.first, block.count,
            [w](double y, double value, int) { return RecursiveStep(w, y, value); }, block.valid[0]);
    }

private:
    double weight_ = 0.0;
    FormulaRecursion recursion_;
};

std::optional<double> ExponentialStepWeight(const FormulaCall::Operand* values) {
    return ExponentialWeight(FormulaCall::BarCountOf(values[0]));
}

std::optional<double> SmoothedStepWeight(const FormulaCall::Operand* values) {
    return SmoothedWeight(FormulaCall::BarCountOf(values[0]), values[1].Last());
}

const FormulaBlockFunction kMovingAverageBlocks{1, &MakeFormulaBlockStep<FormulaWindowStep<FormulaWindowSum<true>, 1>>};
const FormulaBlockFunction kExponentialAverageBlocks{1, &MakeFormulaBlockStep<RecursiveAverageStep<&ExponentialStepWeight>>};
const FormulaBlockFunction kSmoothedAverageBlocks{1, &MakeFormulaBlockStep<RecursiveAverageStep<&SmoothedStepWeight>>};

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
    AddFormulaFunction(functions, "MA", 2, "MA(X,N) X的N日简单移动平均", &FormulaCall::Entry<&f::MovingAverage>,
                       false, &f::kMovingAverageBlocks);
    AddFormulaFunction(functions, "EMA", 2, "EMA(X,N) X的N日指数移动平均", &FormulaCall::Entry<&f::ExponentialAverage>,
                       false, &f::kExponentialAverageBlocks);
    AddFormulaFunction(functions, "SMA", 3, "SMA(X,N,M) X的N日移动平均,M为权重",
                       &FormulaCall::Entry<&f::SmoothedAverage>, false, &f::kSmoothedAverageBlocks);
    AddFormulaFunction(functions, "WMA", 2, "WMA(X,N) X的N日加权移动平均", &FormulaCall::Entry<&f::WeightedAverage>);
    AddFormulaFunction(functions, "DMA", 2, "DMA(X,A) X的动态移动平均,A为平滑因子",
                       &FormulaCall::Entry<&f::DynamicAverage>);
}
