#pragma once
// The window sum of MA (divided by the count) and SUM, over a whole series
// or block by block (see FormulaWindowScan).

#include <algorithm>
#include <cstdint>

#include "formula/FormulaSeriesFill.h"
#include "formula/FormulaWindowScan.h"

// MA (Mean: the mean) and SUM (the sum) of the window.
template <bool Mean>
class FormulaWindowSum {
public:
    // Over n elements in all (which makes no difference).
    explicit FormulaWindowSum(int period, int = 0) : window_(period), period_(period) {}

    void Run(const double* x, double* out, int first, int count) {
        // A local sum stays in a register; the member would be reloaded
        // after every store to out.
        double sum = sum_;
        auto checked = [&](int from, int end) {
            window_.Run(
                x + from, out + from, first + from, end - from,
                [&sum, x, first](int i, bool valid) { sum += valid ? x[i - first] : 0.0; },
                [&sum, x, first](int j, bool valid) { sum -= valid ? x[j - first] : 0.0; },
                [&sum](int, int n) { return Value(sum, n); });
        };
        // Until the window first fills, every element is checked.
        int done = period_ > 0 ? std::clamp(period_ - first, 0, count) : count;
        checked(0, done);
        while (done < count) {
            const int end = done + std::min(count - done, kFormulaCleanChunk);
            const double before = sum;
            if (!window_.IsFull(first + done) || !RunFull(x + done, out + done, end - done, sum)) {
                sum = before;
                checked(done, end);
            }
            done = end;
        }
        sum_ = sum;
    }

private:
    static double Value(double sum, int count) { return Mean ? sum / count : sum; }

    // The elements while the window is full: the loop takes every element
    // to have a value and every result to be finite, and tells afterwards
    // whether they were (false: the elements are to be computed again). A
    // sum that is not finite stays so, so a finite sum at the end means
    // that every sum, and every mean of it, was finite.
    bool RunFull(const double* x, double* out, int count, double& sum) const {
        std::uint64_t invalid = 0;
        for (int k = 0; k < count; ++k) {
            sum += x[k];
            sum -= x[k - period_];
            out[k] = Value(sum, period_);
            invalid |= FormulaInvalidBit(x[k]);
        }
        return (invalid | FormulaNonFiniteBit(sum)) == 0;
    }

    FormulaWindowScan window_;
    int period_;
    double sum_ = 0.0;
};
