#pragma once
// The window sum of MA (divided by the count) and SUM, over a whole series
// or block by block (see FormulaWindowScan). The sum is kept of the
// window's newest period - 1 elements: each element is added to give its
// window's sum, then the window's oldest leaves, so that the result does
// not wait for the subtraction.

#include <algorithm>
#include <cstdint>

#include "formula/FormulaBlockStep.h"
#include "formula/FormulaSeriesFill.h"
#include "formula/FormulaWindowScan.h"

// MA (Mean: the mean) and SUM (the sum) of the window.
template <bool Mean>
class FormulaWindowSum {
public:
    // Over n elements in all (which makes no difference).
    explicit FormulaWindowSum(int period, int = 0) : period_(period) {}

    // valid: every element read has a value. Which results have one is
    // not known (a sum may equal the invalid marker).
    int Run(const double* x, double* out, int first, int count, bool valid = false) {
        // A local sum stays in a register; the member would be reloaded
        // after every store to out.
        double sum = sum_;
        for (int done = 0; done < count;) {
            // Until the window first fills, elements are checked one by one.
            const int filling = period_ > 0 ? std::clamp(period_ - 1 - first, done, count) : count;
            const int end = filling > done ? filling : done + std::min(count - done, kFormulaCleanChunk);
            const double before = sum;
            const bool computed = filling == done && missing_ == 0 &&
                                  (valid ? RunFull<false>(x + done, out + done, end - done, sum)
                                         : RunFull<true>(x + done, out + done, end - done, sum));
            if (!computed) {
                sum = before;
                RunChecked(x + done, out + done, first + done, end - done, sum);
            }
            done = end;
        }
        sum_ = sum;
        return FormulaBlockStep::kValidityUnknown;
    }

private:
    static double Value(double sum, int count) { return Mean ? sum / count : sum; }

    // The elements while the window is full: the loop takes every element
    // to have a value and every result to be finite, and tells afterwards
    // whether they were (false: the elements are to be computed again). A
    // sum that is not finite stays so, so a finite sum at the end means
    // that every sum, and every mean of it, was finite. Without Checked
    // the elements are known to have a value.
    template <bool Checked>
    bool RunFull(const double* x, double* out, int count, double& sum) const {
        std::uint64_t invalid = 0;
        for (int k = 0; k < count; ++k) {
            const double window = sum + x[k];
            sum = window - x[k + 1 - period_];
            out[k] = Value(window, period_);
            if constexpr (Checked) invalid |= FormulaInvalidBit(x[k]);
        }
        return (invalid | FormulaNonFiniteBit(sum)) == 0;
    }

    // Element by element: elements without a value add nothing and keep
    // the windows that hold them from a result (period 0: the mean is of
    // the elements with one).
    void RunChecked(const double* x, double* out, int first, int count, double& sum) {
        for (int k = 0; k < count; ++k) {
            const int i = first + k;
            const bool present = IsFormulaValid(x[k]);
            const double window = sum + (present ? x[k] : 0.0);
            missing_ += present ? 0 : 1;
            present_ += present ? 1 : 0;
            const bool complete = period_ > 0 ? i + 1 >= period_ && missing_ == 0 : present_ > 0;
            const double result = Value(window, period_ > 0 ? period_ : present_);
            out[k] = complete && IsFiniteFormulaResult(result) ? result : kFormulaInvalid;
            sum = window;
            if (period_ == 0 || i + 1 < period_) continue;
            const double leaving = x[k + 1 - period_];
            if (IsFormulaValid(leaving)) {
                sum -= leaving;
            } else {
                --missing_;
            }
        }
    }

    int period_;
    // The sum of the elements with a value of the window's newest period - 1
    // (period 0: of all), how many of those lack a value, and how many
    // elements with a value there were in all.
    double sum_ = 0.0;
    int missing_ = 0;
    int present_ = 0;
};
