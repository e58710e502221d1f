#include "formula/FormulaLibraryFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "formula/CFormulaMap.h"
#include "formula/FormulaBlockStep.h"
#include "formula/FormulaCall.h"
#include "formula/FormulaWindowScan.h"
#include "formula/FormulaWindowSum.h"
#include "formula/FormulaWindowStep.h"

namespace formula_windows {

using Operand = FormulaCall::Operand;

// The two orders of the extreme functions: which of two values is better,
// the better of two in one instruction, and the worst of all.
struct HigherIsBetter {
    static bool Better(double a, double b) { return a > b; }
    static double Best(double a, double b) { return std::max(a, b); }
    static constexpr double kWorst = -std::numeric_limits<double>::infinity();
};
struct LowerIsBetter {
    static bool Better(double a, double b) { return a < b; }
    static double Best(double a, double b) { return std::min(a, b); }
    static constexpr double kWorst = std::numeric_limits<double>::infinity();
};

// The bar of the extreme of a window in O(1) per bar: a queue of indexes
// whose values get worse from the head, oldest at the head; on ties the
// latest index stays.
template <class Order>
double BarsSinceExtreme(FormulaCall& call) {
    return ScanWindowArgument(call, 0, [](const double* values, int n, int period, double* out) {
        std::vector<int> queue(static_cast<std::size_t>(n));
        int head = 0;
        int tail = 0;
        ScanFormulaWindow(
            values, n, period, out,
            [&](int i, bool valid) {
                if (!valid) return;
                while (tail > head && !Order::Better(values[queue[tail - 1]], values[i])) --tail;
                queue[tail++] = i;
            },
            [&](int j, bool) {
                if (tail > head && queue[head] == j) ++head;
            },
            [&](int i, int) { return static_cast<double>(i - queue[head]); });
    }, true);
}

// The extreme of every window of period bars (HHV, LLV), without branches
// (van Herk, Gil and Werman): the bars go in stretches of period, and the
// window ending at bar i takes the extreme from the start of i's stretch
// to i and the one from the window's start to the end of the stretch
// before. Elements without a value count as the worst value; windows
// holding one get the invalid marker. Period 0 takes every bar so far,
// skipping elements without a value. Order names which of two values is
// better (Better), the better of two in one instruction (Best) and the
// worst of all (kWorst).
template <class Order>
class FormulaSlidingExtreme {
public:
    // Over n elements in all.
    FormulaSlidingExtreme(int period, int n) : period_(period), n_(n) {
        if (period_ > 0) tail_.assign(static_cast<std::size_t>(period_) + 1, Order::kWorst);
    }

    // Reads period elements before the current one; valid: every one of
    // them has a value. Returns where the results that all have a value
    // begin, if known.
    int Run(const double* x, double* out, int first, int count, bool valid = false) {
        if (period_ == 0) {
            RunAll(x, out, count);
            return FormulaBlockStep::kValidityUnknown;
        }
        if (period_ > n_) {
            std::fill(out, out + count, kFormulaInvalid);
            return first + count;
        }
        // A complete window's extreme is one of its values.
        const bool complete = RunWindows(x, out, first, count, valid);
        return complete ? std::clamp(period_ - 1, first, first + count) : FormulaBlockStep::kValidityUnknown;
    }

private:
    static double Value(double x) { return IsFormulaValid(x) ? x : Order::kWorst; }

    void RunAll(const double* x, double* out, int count) {
        double extreme = extreme_;
        for (int k = 0; k < count; ++k) {
            if (IsFormulaValid(x[k]) && (!IsFormulaValid(extreme) || Order::Better(x[k], extreme))) extreme = x[k];
            out[k] = extreme;
        }
        extreme_ = extreme;
    }

    // Whether every window had all its values.
    bool RunWindows(const double* x, double* out, int first, int count, bool valid) {
        if (valid && missing_ == 0) {
            RunComplete(x, out, first, count);
            return true;
        }
        bool complete = true;
        for (int done = 0; done < count;) {
            const int chunk = std::min(count - done, kFormulaScanChunk);
            if (missing_ == 0 && AllFormulaValid(x + done, chunk)) {
                RunComplete(x + done, out + done, first + done, chunk);
            } else {
                RunChecked(x + done, out + done, first + done, chunk);
                complete = false;
            }
            done += chunk;
        }
        return complete;
    }

    // Starts the stretch at bar i (x at it) when the one before has ended:
    // tail_[j] becomes the extreme from bar j of the stretch just ended to
    // its end; tail_[period] spans nothing. Without Checked every element
    // of that stretch has a value, so the chain of extremes is not held up
    // looking.
    template <bool Checked>
    void StartStretch(const double* x, int i, double& head) {
        if (i != stretch_ + period_) return;
        double extreme = Order::kWorst;
        for (int j = period_ - 1; j >= 0; --j) {
            tail_[j] = extreme = Order::Best(extreme, Checked ? Value(x[j - period_]) : x[j - period_]);
        }
        stretch_ = i;
        head = Order::kWorst;
    }

    // Every element of the chunk and of the window before it has a value.
    void RunComplete(const double* x, double* out, int first, int count) {
        double head = head_;
        for (int k = 0; k < count;) {
            StartStretch<false>(x + k, first + k, head);
            const int end = std::min(count, stretch_ + period_ - first);
            // Every window after the first stretch is complete.
            const double* tail = tail_.data();
            const int offset = first - stretch_ + 1;
            if (stretch_ > 0) {
                for (; k < end; ++k) out[k] = Order::Best(tail[offset + k], head = Order::Best(head, x[k]));
            }
            for (; k < end; ++k) {
                head = Order::Best(head, x[k]);
                out[k] = first + k + 1 >= period_ ? Order::Best(tail[offset + k], head) : kFormulaInvalid;
            }
        }
        head_ = head;
    }

    void RunChecked(const double* x, double* out, int first, int count) {
        double head = head_;
        int missing = missing_;
        for (int k = 0; k < count; ++k) {
            const int i = first + k;
            StartStretch<true>(x + k, i, head);
            head = Order::Best(head, Value(x[k]));
            missing += IsFormulaValid(x[k]) ? 0 : 1;
            if (i >= period_) missing -= IsFormulaValid(x[k - period_]) ? 0 : 1;
            const bool complete = i + 1 >= period_ && missing == 0;
            out[k] = complete ? Order::Best(tail_[i - stretch_ + 1], head) : kFormulaInvalid;
        }
        head_ = head;
        missing_ = missing;
    }

    int period_;
    int n_;
    std::vector<double> tail_;
    int stretch_ = 0;
    double head_ = Order::kWorst;
    int missing_ = 0;
    double extreme_ = kFormulaInvalid;
};

template <class Order>
double Extreme(FormulaCall& call) {
    return ScanWindowArgument(call, 0, [](const double* values, int n, int period, double* out) {
        FormulaSlidingExtreme<Order>(period, n).Run(values, out, 0, n);
    }, true);
}

// HHV(X,N): the highest value of the last N bars (N = 0: of every bar).
double Highest(FormulaCall& call) { return Extreme<HigherIsBetter>(call); }
// LLV(X,N): the lowest value of the last N bars.
double Lowest(FormulaCall& call) { return Extreme<LowerIsBetter>(call); }
// HHVBARS(X,N): bars since the highest value of the last N bars.
double BarsSinceHighest(FormulaCall& call) { return BarsSinceExtreme<HigherIsBetter>(call); }
// LLVBARS(X,N): bars since the lowest value of the last N bars.
double BarsSinceLowest(FormulaCall& call) { return BarsSinceExtreme<LowerIsBetter>(call); }

// A window function of how many elements are true (not 0.0): value(trues,
// count) of a complete window.
template <class Value>
double TruthFunction(FormulaCall& call, Value value) {
    return ScanWindowArgument(call, 0, [&value](const double* values, int n, int period, double* out) {
        int trues = 0;
        ScanFormulaWindow(
            values, n, period, out, [&trues, values](int i, bool valid) { trues += valid && values[i] != 0.0; },
            [&trues, values](int j, bool valid) { trues -= valid && values[j] != 0.0; },
            [&trues, &value](int, int count) { return value(trues, count); });
    }, true);
}

// SUM(X,N): the sum of the last N values (N = 0: of every value so far).
double Sum(FormulaCall& call) {
    return ScanWindowArgument(call, 0, [](const double* values, int n, int period, double* out) {
        FormulaWindowSum<false>(period).Run(values, out, 0, n);
    }, true);
}

// COUNT(X,N): how many of the last N bars have X true.
double Count(FormulaCall& call) {
    return TruthFunction(call, [](int trues, int) { return static_cast<double>(trues); });
}

// EVERY(X,N): 1 when X is true at each of the last N bars, else 0.
double Every(FormulaCall& call) {
    return TruthFunction(call, [](int trues, int count) { return trues == count ? 1.0 : 0.0; });
}

// EXIST(X,N): 1 when X is true at one of the last N bars at least, else 0.
double Exist(FormulaCall& call) {
    return TruthFunction(call, [](int trues, int) { return trues > 0 ? 1.0 : 0.0; });
}

// X at element i of a series starting at element first, bars ago.
double ReferencedValue(const double* x, int first, int i, double bars) {
    const bool usable = IsFormulaValid(bars) && bars >= 0.0 && bars <= i;
    return usable ? x[i - first - static_cast<int>(bars)] : kFormulaInvalid;
}

// REF(X,N): X N bars ago; N may change from bar to bar.
double Reference(FormulaCall& call) {
    const Operand& x = call.Argument(0);
    const Operand& shift = call.Argument(1);
    if (!x.IsSeries()) return x.single;
    double* out = call.Result(x.count);
    if (out == nullptr) return kFormulaInvalid;
    for (int i = 0; i < x.count; ++i) out[i] = ReferencedValue(x.values, 0, i, shift.At(i));
    return kFormulaSeriesMarker;
}

// LAST(X,A,B): 1 when X is true at every bar from A bars ago (A = 0: from
// the first bar) to B bars ago, else 0; A and B may change from bar to bar.
double Lasting(FormulaCall& call) {
    const Operand& froms = call.Argument(1);
    const Operand& tos = call.Argument(2);
    if (!froms.IsSeries() && !tos.IsSeries()) {
        const int from = FormulaCall::BarCountOf(froms);
        const int to = FormulaCall::BarCountOf(tos);
        if (from < 0 || to < 0 || (from != 0 && from < to)) return kFormulaInvalid;
    }
    return ScanSeriesArgument(call, [&froms, &tos](const double* values, int n, double* out) {
        // falses[k]: bars before k where X is not true.
        std::vector<int> falses(static_cast<std::size_t>(n) + 1, 0);
        for (int i = 0; i < n; ++i) falses[i + 1] = falses[i] + (IsFormulaValid(values[i]) && values[i] != 0.0 ? 0 : 1);
        for (int i = 0; i < n; ++i) {
            const int from = FormulaCall::BarCountOf(froms.At(i));
            const int to = FormulaCall::BarCountOf(tos.At(i));
            const int first = from == 0 ? 0 : i - from;
            const int last = i - to;
            const bool usable = from >= 0 && to >= 0 && first >= 0 && last >= first;
            out[i] = !usable ? kFormulaInvalid : falses[last + 1] == falses[first] ? 1.0 : 0.0;
        }
    });
}

// FILTER(X,N): 1 where X is true, then 0 for the next N bars whatever X is;
// N is read at the bar where X is true.
double Filter(FormulaCall& call) {
    const Operand& periods = call.Argument(1);
    if (!periods.IsSeries() && FormulaCall::BarCountOf(periods) < 0) return kFormulaInvalid;
    return ScanSeriesArgument(call, [&periods](const double* values, int n, double* out) {
        long long quietUntil = -1;
        for (int i = 0; i < n; ++i) {
            const int period = FormulaCall::BarCountOf(periods.At(i));
            const bool valid = IsFormulaValid(values[i]) && period >= 0;
            const bool signal = valid && values[i] != 0.0 && i > quietUntil;
            if (signal) quietUntil = static_cast<long long>(i) + period;
            out[i] = valid ? (signal ? 1.0 : 0.0) : kFormulaInvalid;
        }
    });
}

// BARSLAST(X): bars since X was last true (0 when it is true now).
double BarsSinceLast(FormulaCall& call) {
    return ScanSeriesArgument(call, [](const double* values, int n, double* out) {
        int last = -1;
        for (int i = 0; i < n; ++i) {
            if (IsFormulaValid(values[i]) && values[i] != 0.0) last = i;
            out[i] = last >= 0 ? static_cast<double>(i - last) : kFormulaInvalid;
        }
    });
}

// BARSCOUNT(X): the number of bars since X first had a value, this one
// included.
double BarsCount(FormulaCall& call) {
    return ScanSeriesArgument(call, [](const double* values, int n, double* out) {
        int first = -1;
        for (int i = 0; i < n; ++i) {
            if (first < 0 && IsFormulaValid(values[i])) first = i;
            out[i] = first >= 0 ? static_cast<double>(i - first + 1) : kFormulaInvalid;
        }
    });
}

// CROSS(A,B) of two series of one length: 1 where A rises above B, else 0;
// the invalid marker at the first element and where one of the four
// values has none (without Checked every value has one). Reads one
// element before the current one.
template <bool Checked = true>
void FormulaCrossings(const double* a, const double* b, double* out, int first, int count) {
    int k = 0;
    if (first == 0 && count > 0) out[k++] = kFormulaInvalid;
    // Tests without short cuts, so that the loop vectorises.
    for (; k < count; ++k) {
        const double a0 = a[k - 1];
        const double b0 = b[k - 1];
        const double a1 = a[k];
        const double b1 = b[k];
        const double crossed = (a1 > b1) & (a0 <= b0) ? 1.0 : 0.0;
        if constexpr (Checked) {
            const bool valid = IsFormulaValid(a0) & IsFormulaValid(b0) & IsFormulaValid(a1) & IsFormulaValid(b1);
            out[k] = valid ? crossed : kFormulaInvalid;
        } else {
            out[k] = crossed;
        }
    }
}

// CROSS(A,B): 1 where A rises above B (A > B now, A <= B a bar before),
// else 0.
double Cross(FormulaCall& call) {
    const Operand& a = call.SeriesArgument(0);
    const Operand& b = call.SeriesArgument(1);
    if (!a.IsSeries() || !b.IsSeries()) return kFormulaInvalid;
    const int n = std::max(a.count, b.count);
    const int common = std::min(a.count, b.count);
    double* out = call.Result(n);
    if (out == nullptr) return kFormulaInvalid;
    FormulaCrossings(a.values, b.values, out, 0, common);
    std::fill(out + common, out + n, kFormulaInvalid);
    return kFormulaSeriesMarker;
}

// CROSS block by block, of two series.
class CrossStep final : public FormulaBlockStep {
public:
    bool Prepare(int, const Input* inputs, const FormulaCall::Operand*) override {
        return inputs[0].isSeries && inputs[1].isSeries;
    }
    int Lookback() const override { return 1; }
    int Run(const Block& block, double* out) override {
        const int first = block.first;
        if (!block.valid[0] || !block.valid[1]) {
            FormulaCrossings(block.inputs[0], block.inputs[1], out, first, block.count);
            return kValidityUnknown;
        }
        FormulaCrossings<false>(block.inputs[0], block.inputs[1], out, first, block.count);
        return std::min(first == 0 ? 1 : first, first + block.count);
    }
};

// REF block by block, N a single value.
class ReferenceStep final : public FormulaBlockStep {
public:
    bool Prepare(int n, const Input* inputs, const FormulaCall::Operand* values) override {
        if (!inputs[0].isSeries || values[0].IsSeries()) return false;
        bars_ = values[0].single;
        // Only shifts that reach an element are ever taken.
        lookback_ = IsFormulaValid(bars_) && bars_ >= 0.0 && bars_ < n ? static_cast<int>(bars_) : 0;
        return true;
    }
    int Lookback() const override { return lookback_; }
    int Run(const Block& block, double* out) override {
        const int first = block.first;
        const int end = first + block.count;
        for (int k = 0; k < block.count; ++k) out[k] = ReferencedValue(block.inputs[0], first, first + k, bars_);
        if (!block.valid[0]) return kValidityUnknown;
        // Values from the first bar that reaches back bars_ on.
        if (!(IsFormulaValid(bars_) && bars_ >= 0.0 && bars_ < end)) return end;
        return std::max(first, static_cast<int>(std::ceil(bars_)));
    }

private:
    double bars_ = 0.0;
    int lookback_ = 0;
};

const FormulaBlockFunction kHighestBlocks{1, &MakeFormulaBlockStep<FormulaWindowStep<FormulaSlidingExtreme<HigherIsBetter>, 0>>};
const FormulaBlockFunction kLowestBlocks{1, &MakeFormulaBlockStep<FormulaWindowStep<FormulaSlidingExtreme<LowerIsBetter>, 0>>};
const FormulaBlockFunction kSumBlocks{1, &MakeFormulaBlockStep<FormulaWindowStep<FormulaWindowSum<false>, 0>>};
const FormulaBlockFunction kCrossBlocks{2, &MakeFormulaBlockStep<CrossStep>};
const FormulaBlockFunction kReferenceBlocks{1, &MakeFormulaBlockStep<ReferenceStep>};

}  // namespace formula_windows

void AddWindowFunctions(CFormulaMap& functions) {
    namespace f = formula_windows;
    AddFormulaFunction(functions, "REF", 2, "REF(X,N) N周期前的X值", &FormulaCall::Entry<&f::Reference>, false,
                       &f::kReferenceBlocks);
    AddFormulaFunction(functions, "HHV", 2, "HHV(X,N) N周期内X的最高值,N=0从第一个有效值开始",
                       &FormulaCall::Entry<&f::Highest>, false, &f::kHighestBlocks);
    AddFormulaFunction(functions, "LLV", 2, "LLV(X,N) N周期内X的最低值,N=0从第一个有效值开始",
                       &FormulaCall::Entry<&f::Lowest>, false, &f::kLowestBlocks);
    AddFormulaFunction(functions, "HHVBARS", 2, "HHVBARS(X,N) N周期内X最高值到当前的周期数",
                       &FormulaCall::Entry<&f::BarsSinceHighest>);
    AddFormulaFunction(functions, "LLVBARS", 2, "LLVBARS(X,N) N周期内X最低值到当前的周期数",
                       &FormulaCall::Entry<&f::BarsSinceLowest>);
    AddFormulaFunction(functions, "SUM", 2, "SUM(X,N) N周期内X的总和,N=0从第一个有效值开始",
                       &FormulaCall::Entry<&f::Sum>, false, &f::kSumBlocks);
    AddFormulaFunction(functions, "COUNT", 2, "COUNT(X,N) N周期内满足X的周期数", &FormulaCall::Entry<&f::Count>);
    AddFormulaFunction(functions, "EVERY", 2, "EVERY(X,N) N周期内一直满足X", &FormulaCall::Entry<&f::Every>);
    AddFormulaFunction(functions, "EXIST", 2, "EXIST(X,N) N周期内存在满足X的周期", &FormulaCall::Entry<&f::Exist>);
    AddFormulaFunction(functions, "LAST", 3, "LAST(X,A,B) A周期前到B周期前一直满足X", &FormulaCall::Entry<&f::Lasting>);
    AddFormulaFunction(functions, "FILTER", 2, "FILTER(X,N) X满足后的N周期内不再满足", &FormulaCall::Entry<&f::Filter>);
    AddFormulaFunction(functions, "BARSLAST", 1, "BARSLAST(X) 上一次X满足到当前的周期数",
                       &FormulaCall::Entry<&f::BarsSinceLast>);
    AddFormulaFunction(functions, "BARSCOUNT", 1, "BARSCOUNT(X) 第一个有效值到当前的周期数",
                       &FormulaCall::Entry<&f::BarsCount>);
    AddFormulaFunction(functions, "CROSS", 2, "CROSS(A,B) A从下方向上穿过B", &FormulaCall::Entry<&f::Cross>, false,
                       &f::kCrossBlocks);
}
