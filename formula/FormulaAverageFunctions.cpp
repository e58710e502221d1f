#include "formula/FormulaLibraryFunctions.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "formula/CFormulaMap.h"
#include "formula/FormulaBlockStep.h"
#include "formula/FormulaCall.h"
#include "formula/FormulaRecursion.h"
#include "formula/FormulaWindowScan.h"
#include "formula/FormulaWindowSum.h"
#include "formula/FormulaWindowStep.h"

namespace formula_averages {

// A recursive average of argument 0: y becomes weight * x + (1 - weight)
// * y, weight(i) giving the weight at bar i.
template <class Weight>
double RecursiveAverage(FormulaCall& call, Weight weight) {
    return ScanSeriesArgument(call, [&weight](const double* values, int n, double* out) {
        FormulaRecursion().Run(values, out, 0, n,
                               [&weight](double y, double value, int i) { return FormulaRecursiveStep(weight(i), y, value); });
    });
}

// MA(X,N): the mean of the last N values.
double MovingAverage(FormulaCall& call) {
    return ScanWindowArgument(call, 1, [](const double* values, int n, int period, double* out) {
        FormulaWindowSum<true>(period).Run(values, out, 0, n);
    }, true);
}

// EMA(X,N): Y = (2 * X + (N - 1) * Y') / (N + 1), from the first value; N
// may change from bar to bar.
double ExponentialAverage(FormulaCall& call) {
    const FormulaCall::Operand& periods = call.Argument(1);
    if (FormulaCall::VariesByBar(periods)) {
        return RecursiveAverage(call, [&periods](int i) {
            return FormulaExponentialWeight(FormulaCall::BarCountOf(periods.At(i))).value_or(kFormulaInvalid);
        });
    }
    const std::optional<double> weight = FormulaExponentialWeight(FormulaCall::BarCountOf(periods));
    if (!weight) return kFormulaInvalid;
    return RecursiveAverage(call, [w = *weight](int) { return w; });
}

// SMA(X,N,M): Y = (M * X + (N - M) * Y') / N, from the first value; N and M
// may change from bar to bar.
double SmoothedAverage(FormulaCall& call) {
    const FormulaCall::Operand& periods = call.Argument(1);
    const FormulaCall::Operand& m = call.Argument(2);
    if (FormulaCall::VariesByBar(periods) || FormulaCall::Varies(m)) {
        return RecursiveAverage(call, [&periods, &m](int i) {
            return FormulaSmoothedWeight(FormulaCall::BarCountOf(periods.At(i)), m.At(i)).value_or(kFormulaInvalid);
        });
    }
    const std::optional<double> weight = FormulaSmoothedWeight(FormulaCall::BarCountOf(periods), m.Last());
    if (!weight) return kFormulaInvalid;
    return RecursiveAverage(call, [w = *weight](int) { return w; });
}

// DMA(X,A): Y = A * X + (1 - A) * Y', A a number or a series.
double DynamicAverage(FormulaCall& call) {
    const FormulaCall::Operand& a = call.Argument(1);
    return RecursiveAverage(call, [&a](int i) { return a.At(i); });
}

// EMA and SMA block by block, with the weight Prepare finds; a block of
// one can go with a block of another that averages its result, as KDJ's
// D:SMA(K,M2,1) does after K:SMA(RSV,M1,1), the two chains side by side.
class RecursiveAverageBlocks : public FormulaBlockStep {
public:
    int Run(const Block& block, double* out) override {
        return recursion_.Run(block.inputs[0], out, block.first, block.count, Step{weight_}, block.valid[0]);
    }
    bool RunsWith(const FormulaBlockStep& follower) const override {
        return dynamic_cast<const RecursiveAverageBlocks*>(&follower) != nullptr;
    }
    void RunWith(const Block& block, double* out, FormulaBlockStep& follower, const Block&,
                 double* followerOut) override {
        auto& next = static_cast<RecursiveAverageBlocks&>(follower);
        FormulaRecursion::RunChained(recursion_, next.recursion_, block.inputs[0], out, followerOut, block.count,
                                     Step{weight_}, Step{next.weight_}, block.first);
    }

protected:
    void Start(double weight) {
        weight_ = weight;
        recursion_ = FormulaRecursion();
    }

private:
    struct Step {
        double weight;
        double operator()(double y, double value, int) const { return FormulaRecursiveStep(weight, y, value); }
    };

    double weight_ = 0.0;
    FormulaRecursion recursion_;
};

// EMA and SMA block by block: weight(values) is the weight, if any.
template <std::optional<double> (*Weight)(const FormulaCall::Operand*)>
class RecursiveAverageStep final : public RecursiveAverageBlocks {
public:
    bool Prepare(int, const Input* inputs, const FormulaCall::Operand* values) override {
        const std::optional<double> weight = Weight(values);
        if (!inputs[0].isSeries || !weight) return false;
        Start(*weight);
        return true;
    }
};

// Weights that change from bar to bar are left to the whole evaluation.
std::optional<double> ExponentialStepWeight(const FormulaCall::Operand* values) {
    if (FormulaCall::VariesByBar(values[0])) return std::nullopt;
    return FormulaExponentialWeight(FormulaCall::BarCountOf(values[0]));
}

std::optional<double> SmoothedStepWeight(const FormulaCall::Operand* values) {
    if (FormulaCall::VariesByBar(values[0]) || FormulaCall::Varies(values[1])) return std::nullopt;
    return FormulaSmoothedWeight(FormulaCall::BarCountOf(values[0]), values[1].Last());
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
