#include "formula/FormulaLibraryFunctions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formula/CFormulaMap.h"
#include "formula/FormulaCall.h"
#include "formula/FormulaWindowScan.h"

namespace formula_statistics {

// The first value of a series: sums of values less it keep their precision.
double FirstValue(const double* values, int n) {
    const double* found = std::find_if(values, values + n, IsFormulaValid);
    return found != values + n ? *found : 0.0;
}

// Whether the window ending at the element entered last holds one value
// only: its deviations are then exactly 0, whatever the rounding that the
// running sums carry from earlier bars.
class FlatWindow {
public:
    explicit FlatWindow(const double* values) : values_(values) {}

    // Elements enter in index order, every one of them.
    void Enter(int i, bool valid) { run_ = !valid ? 0 : run_ > 0 && values_[i] == values_[i - 1] ? run_ + 1 : 1; }
    // A complete window of count values.
    bool Holds(int count) const { return run_ >= count; }
    double Value(int i) const { return values_[i]; }

private:
    const double* values_;
    int run_ = 0;
};

// The squared deviations from the mean of a window of N bars (N >= minimum),
// from sums of x - K and its square, K the first value; value(deviations,
// count) gives the result.
template <class Value>
double MomentFunction(FormulaCall& call, int minimum, Value value) {
    return ScanWindowArgument(call, minimum, [&value](const double* values, int n, int period, double* out) {
        const double shift = FirstValue(values, n);
        double sum = 0.0;
        double squares = 0.0;
        FlatWindow flat(values);
        auto add = [&, values](int i, bool valid, double sign) {
            const double d = valid ? values[i] - shift : 0.0;
            sum += sign * d;
            squares += sign * d * d;
        };
        ScanFormulaWindow(
            values, n, period, out,
            [&](int i, bool valid) {
                add(i, valid, 1.0);
                flat.Enter(i, valid);
            },
            [&add](int j, bool valid) { add(j, valid, -1.0); },
            [&](int, int count) {
                return value(flat.Holds(count) ? 0.0 : std::max(squares - sum * sum / count, 0.0), count);
            });
    }, true);
}

// STD(X,N): the sample standard deviation of the last N values.
double SampleDeviation(FormulaCall& call) {
    return MomentFunction(call, 2, [](double deviations, int count) { return std::sqrt(deviations / (count - 1)); });
}

// STDP(X,N): the population standard deviation of the last N values.
double PopulationDeviation(FormulaCall& call) {
    return MomentFunction(call, 1, [](double deviations, int count) { return std::sqrt(deviations / count); });
}

// VAR(X,N): the sample variance of the last N values.
double SampleVariance(FormulaCall& call) {
    return MomentFunction(call, 2, [](double deviations, int count) { return deviations / (count - 1); });
}

// DEVSQ(X,N): the sum of squared deviations from the mean of the last N values.
double SquaredDeviations(FormulaCall& call) {
    return MomentFunction(call, 1, [](double deviations, int) { return deviations; });
}

// Counts and sums of the values in the window by rank, so that the
// values below any bound are summed in O(log n).
class RankedWindow {
public:
    RankedWindow(const double* values, int n) : values_(values) {
        for (int i = 0; i < n; ++i) {
            if (IsFormulaValid(values[i])) sorted_.push_back(values[i]);
        }
        std::sort(sorted_.begin(), sorted_.end());
        sorted_.erase(std::unique(sorted_.begin(), sorted_.end()), sorted_.end());
        counts_.assign(sorted_.size() + 1, 0);
        sums_.assign(sorted_.size() + 1, 0.0);
    }

    void Change(int i, int sign) {
        const double value = values_[i];
        total_ += sign * value;
        const auto rank =
            static_cast<std::size_t>(std::lower_bound(sorted_.begin(), sorted_.end(), value) - sorted_.begin());
        for (std::size_t k = rank + 1; k < counts_.size(); k += k & -k) {
            counts_[k] += sign;
            sums_[k] += sign * value;
        }
    }

    // The mean absolute deviation of count values in the window.
    double MeanDeviation(int count) const {
        const double mean = total_ / count;
        int below = 0;
        double belowSum = 0.0;
        for (auto k =
                 static_cast<std::size_t>(std::upper_bound(sorted_.begin(), sorted_.end(), mean) - sorted_.begin());
             k > 0; k -= k & -k) {
            below += counts_[k];
            belowSum += sums_[k];
        }
        return (mean * below - belowSum + (total_ - belowSum) - mean * (count - below)) / count;
    }

private:
    const double* values_;
    std::vector<double> sorted_;
    std::vector<int> counts_;
    std::vector<double> sums_;
    double total_ = 0.0;
};

// AVEDEV(X,N): the mean absolute deviation from the mean of the last N values.
double MeanDeviation(FormulaCall& call) {
    return ScanWindowArgument(call, 1, [](const double* values, int n, int period, double* out) {
        RankedWindow window(values, n);
        FlatWindow flat(values);
        ScanFormulaWindow(
            values, n, period, out,
            [&](int i, bool valid) {
                if (valid) window.Change(i, 1);
                flat.Enter(i, valid);
            },
            [&window](int j, bool valid) {
                if (valid) window.Change(j, -1);
            },
            [&](int, int count) { return flat.Holds(count) ? 0.0 : window.MeanDeviation(count); });
    }, true);
}

// The least-squares line through the last N values against their bar
// numbers 0 to N - 1: value(slope, intercept) gives the result.
template <class Value>
double RegressionFunction(FormulaCall& call, Value value) {
    return ScanWindowArgument(call, 2, [&value](const double* values, int count, int period, double* out) {
        const double shift = FirstValue(values, count);
        const double n = period;
        const double times = n * (n - 1) / 2;
        const double timeSquares = (n - 1) * n * (2 * n - 1) / 6;
        double sum = 0.0;
        double weighted = 0.0;
        auto centred = [values, shift](int i, bool valid) { return valid ? values[i] - shift : 0.0; };
        // A new bar moves every value one bar number down.
        FlatWindow flat(values);
        auto enter = [&](int i, bool valid) {
            const double leaving = i >= period && IsFormulaValid(values[i - period]) ? values[i - period] - shift : 0.0;
            weighted += leaving - sum + (n - 1) * centred(i, valid);
            sum += centred(i, valid);
            flat.Enter(i, valid);
        };
        ScanFormulaWindow(
            values, count, period, out, enter, [&](int j, bool valid) { sum -= centred(j, valid); },
            [&](int i, int) {
                if (flat.Holds(period)) return value(0.0, flat.Value(i), n);
                const double slope = (n * weighted - times * sum) / (n * timeSquares - times * times);
                return value(slope, (sum - slope * times) / n + shift, n);
            });
    });
}

// SLOPE(X,N): the slope of the linear regression over the last N values.
double Slope(FormulaCall& call) {
    return RegressionFunction(call, [](double slope, double, double) { return slope; });
}

// FORCAST(X,N): the linear regression over the last N values at this bar.
double Forecast(FormulaCall& call) {
    return RegressionFunction(call,
                              [](double slope, double intercept, double n) { return intercept + slope * (n - 1); });
}

}  // namespace formula_statistics

void AddStatisticFunctions(CFormulaMap& functions) {
    namespace f = formula_statistics;
    AddFormulaFunction(functions, "STD", 2, "STD(X,N) N周期内X的样本标准差", &FormulaCall::Entry<&f::SampleDeviation>);
    AddFormulaFunction(functions, "STDP", 2, "STDP(X,N) N周期内X的总体标准差",
                       &FormulaCall::Entry<&f::PopulationDeviation>);
    AddFormulaFunction(functions, "VAR", 2, "VAR(X,N) N周期内X的样本方差", &FormulaCall::Entry<&f::SampleVariance>);
    AddFormulaFunction(functions, "AVEDEV", 2, "AVEDEV(X,N) N周期内X的平均绝对偏差",
                       &FormulaCall::Entry<&f::MeanDeviation>);
    AddFormulaFunction(functions, "DEVSQ", 2, "DEVSQ(X,N) N周期内X的偏差平方和",
                       &FormulaCall::Entry<&f::SquaredDeviations>);
    AddFormulaFunction(functions, "SLOPE", 2, "SLOPE(X,N) N周期内X的线性回归斜率", &FormulaCall::Entry<&f::Slope>);
    AddFormulaFunction(functions, "FORCAST", 2, "FORCAST(X,N) N周期内X的线性回归预测值",
                       &FormulaCall::Entry<&f::Forecast>);
}
