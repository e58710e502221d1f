#include "formula/FormulaLibraryFunctions.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "formula/CFormulaMap.h"
#include "formula/FormulaCall.h"
#include "formula/FormulaWindowScan.h"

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
    });
}

// The extreme of every window of period bars, without branches (van Herk,
// Gil and Werman): the bars go in blocks of period, and the window ending
// at bar i takes the extreme from the start of i's block to i and the one
// from the window's start to the end of the block before. Both come from
// one pass over the bars with one block's numbers kept. Elements without
// a value count as the worst value; windows holding one get the invalid
// marker.
template <class Order>
void SlidingExtreme(const double* values, int n, int period, double* out) {
    if (period > n) {
        std::fill(out, out + n, kFormulaInvalid);
        return;
    }
    auto value = [values](int i) { return IsFormulaValid(values[i]) ? values[i] : Order::kWorst; };
    // tail[k]: the extreme from bar k of the previous block to its end;
    // tail[period] spans nothing.
    std::vector<double> tail(static_cast<std::size_t>(period) + 1, Order::kWorst);
    int missing = 0;
    for (int block = 0; block < n; block += period) {
        const int end = std::min(n - block, period) + block;
        double head = Order::kWorst;
        for (int i = block; i < end; ++i) {
            head = Order::Best(head, value(i));
            missing += IsFormulaValid(values[i]) ? 0 : 1;
            if (i >= period) missing -= IsFormulaValid(values[i - period]) ? 0 : 1;
            const bool complete = i + 1 >= period && missing == 0;
            out[i] = complete ? Order::Best(tail[i - block + 1], head) : kFormulaInvalid;
        }
        double extreme = Order::kWorst;
        for (int i = end - 1; i >= block; --i) tail[i - block] = extreme = Order::Best(extreme, value(i));
    }
}

// The extreme of every bar so far, skipping elements without a value.
template <class Order>
void RunningExtreme(const double* values, int n, double* out) {
    double extreme = kFormulaInvalid;
    for (int i = 0; i < n; ++i) {
        if (IsFormulaValid(values[i]) && (!IsFormulaValid(extreme) || Order::Better(values[i], extreme))) {
            extreme = values[i];
        }
        out[i] = extreme;
    }
}

template <class Order>
double Extreme(FormulaCall& call) {
    return ScanWindowArgument(call, 0, [](const double* values, int n, int period, double* out) {
        if (period == 0) {
            RunningExtreme<Order>(values, n, out);
        } else {
            SlidingExtreme<Order>(values, n, period, out);
        }
    });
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
    });
}

// SUM(X,N): the sum of the last N values (N = 0: of every value so far).
double Sum(FormulaCall& call) {
    return ScanWindowArgument(call, 0, [](const double* values, int n, int period, double* out) {
        double sum = 0.0;
        ScanFormulaWindow(
            values, n, period, out, [&sum, values](int i, bool valid) { sum += valid ? values[i] : 0.0; },
            [&sum, values](int j, bool valid) { sum -= valid ? values[j] : 0.0; }, [&sum](int, int) { return sum; });
    });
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

// REF(X,N): X N bars ago; N may change from bar to bar.
double Reference(FormulaCall& call) {
    const Operand& x = call.Argument(0);
    const Operand& shift = call.Argument(1);
    if (!x.IsSeries()) return x.single;
    double* out = call.Result(x.count);
    if (out == nullptr) return kFormulaInvalid;
    for (int i = 0; i < x.count; ++i) {
        const double bars = shift.At(i);
        const bool usable = IsFormulaValid(bars) && bars >= 0.0 && bars <= i;
        out[i] = usable ? x.values[i - static_cast<int>(bars)] : kFormulaInvalid;
    }
    return kFormulaSeriesMarker;
}

// LAST(X,A,B): 1 when X is true at every bar from A bars ago (A = 0: from
// the first bar) to B bars ago, else 0.
double Lasting(FormulaCall& call) {
    const int from = call.BarCount(1);
    const int to = call.BarCount(2);
    if (from < 0 || to < 0 || (from != 0 && from < to)) return kFormulaInvalid;
    return ScanSeriesArgument(call, [from, to](const double* values, int n, double* out) {
        // falses[k]: bars before k where X is not true.
        std::vector<int> falses(static_cast<std::size_t>(n) + 1, 0);
        for (int i = 0; i < n; ++i) falses[i + 1] = falses[i] + (IsFormulaValid(values[i]) && values[i] != 0.0 ? 0 : 1);
        for (int i = 0; i < n; ++i) {
            const int first = from == 0 ? 0 : i - from;
            const int last = i - to;
            out[i] = first < 0 || last < first ? kFormulaInvalid : falses[last + 1] == falses[first] ? 1.0 : 0.0;
        }
    });
}

// FILTER(X,N): 1 where X is true, then 0 for the next N bars whatever X is.
double Filter(FormulaCall& call) {
    return ScanWindowArgument(call, 0, [](const double* values, int n, int period, double* out) {
        long long quietUntil = -1;
        for (int i = 0; i < n; ++i) {
            const bool valid = IsFormulaValid(values[i]);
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
    out[0] = kFormulaInvalid;
    for (int i = 1; i < common; ++i) {
        const double a0 = a.values[i - 1];
        const double b0 = b.values[i - 1];
        const double a1 = a.values[i];
        const double b1 = b.values[i];
        const bool valid = IsFormulaValid(a0) && IsFormulaValid(b0) && IsFormulaValid(a1) && IsFormulaValid(b1);
        out[i] = valid ? (a1 > b1 && a0 <= b0 ? 1.0 : 0.0) : kFormulaInvalid;
    }
    std::fill(out + std::max(common, 1), out + n, kFormulaInvalid);
    return kFormulaSeriesMarker;
}

}  // namespace formula_windows

void AddWindowFunctions(CFormulaMap& functions) {
    namespace f = formula_windows;
    AddFormulaFunction(functions, "REF", 2, "REF(X,N) N周期前的X值", &FormulaCall::Entry<&f::Reference>);
    AddFormulaFunction(functions, "HHV", 2, "HHV(X,N) N周期内X的最高值,N=0从第一个有效值开始",
                       &FormulaCall::Entry<&f::Highest>);
    AddFormulaFunction(functions, "LLV", 2, "LLV(X,N) N周期内X的最低值,N=0从第一个有效值开始",
                       &FormulaCall::Entry<&f::Lowest>);
    AddFormulaFunction(functions, "HHVBARS", 2, "HHVBARS(X,N) N周期内X最高值到当前的周期数",
                       &FormulaCall::Entry<&f::BarsSinceHighest>);
    AddFormulaFunction(functions, "LLVBARS", 2, "LLVBARS(X,N) N周期内X最低值到当前的周期数",
                       &FormulaCall::Entry<&f::BarsSinceLowest>);
    AddFormulaFunction(functions, "SUM", 2, "SUM(X,N) N周期内X的总和,N=0从第一个有效值开始",
                       &FormulaCall::Entry<&f::Sum>);
    AddFormulaFunction(functions, "COUNT", 2, "COUNT(X,N) N周期内满足X的周期数", &FormulaCall::Entry<&f::Count>);
    AddFormulaFunction(functions, "EVERY", 2, "EVERY(X,N) N周期内一直满足X", &FormulaCall::Entry<&f::Every>);
    AddFormulaFunction(functions, "EXIST", 2, "EXIST(X,N) N周期内存在满足X的周期", &FormulaCall::Entry<&f::Exist>);
    AddFormulaFunction(functions, "LAST", 3, "LAST(X,A,B) A周期前到B周期前一直满足X", &FormulaCall::Entry<&f::Lasting>);
    AddFormulaFunction(functions, "FILTER", 2, "FILTER(X,N) X满足后的N周期内不再满足", &FormulaCall::Entry<&f::Filter>);
    AddFormulaFunction(functions, "BARSLAST", 1, "BARSLAST(X) 上一次X满足到当前的周期数",
                       &FormulaCall::Entry<&f::BarsSinceLast>);
    AddFormulaFunction(functions, "BARSCOUNT", 1, "BARSCOUNT(X) 第一个有效值到当前的周期数",
                       &FormulaCall::Entry<&f::BarsCount>);
    AddFormulaFunction(functions, "CROSS", 2, "CROSS(A,B) A从下方向上穿过B", &FormulaCall::Entry<&f::Cross>);
}
