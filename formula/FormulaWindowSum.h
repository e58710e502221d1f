#pragma once
// The window sum of MA (divided by the count) and SUM, over a whole series
// or block by block (see FormulaWindowScan). The sum is kept of the
// window's newest period - 1 elements: each element is added to give its
// window's sum, then the window's oldest leaves, so that the result does
// not wait for the subtraction.
//
// Elements that are decimals of at most four places (prices, volumes) are
// summed exactly in whole ten-thousandths, and a result is the sum divided
// once, rounded: windows whose decimals have equal means give equal
// results (MA(C,5) = MA(C,10) compares equal), and the sum never drifts
// however many elements come and go. Other elements are summed in doubles
// beside them.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "formula/FormulaBlockStep.h"
#include "formula/FormulaSeriesFill.h"
#include "formula/FormulaWindowScan.h"

inline constexpr double kFormulaUnitsPerOne = 10000.0;
inline constexpr double kFormulaDecimalCloseness = 0x1p-40;
// Adding and taking away 1.5 * 2^52 rounds a double below 2^51 to a whole
// number without a library call.
inline constexpr double kFormulaRounder = 0x1.8p52;

// An element in ten-thousandths, rounded to a whole number.
[[gnu::always_inline]] inline double FormulaRoundedUnits(double x) {
    return (x * kFormulaUnitsPerOne + kFormulaRounder) - kFormulaRounder;
}

// Whether an element is a decimal of whole ten-thousandths below limit
// (at most 2^47): the double nearest to one, or closer to it than 2^-40
// of it, so that a value computed from decimals counts as the decimal.
[[gnu::always_inline]] inline bool IsFormulaDecimal(double x, double limit) {
    const double scaled = x * kFormulaUnitsPerOne;
    const double whole = FormulaRoundedUnits(x);
    return std::fabs(whole) < limit && std::fabs(scaled - whole) <= std::fabs(whole) * kFormulaDecimalCloseness;
}

#if defined(__SSE2__)
// Two elements in ten-thousandths, rounded to whole numbers.
[[gnu::always_inline]] inline __m128d FormulaRoundedPair(__m128d scaled) {
    const __m128d rounder = _mm_set1_pd(kFormulaRounder);
    return _mm_sub_pd(_mm_add_pd(scaled, rounder), rounder);
}

// IsFormulaDecimal of two elements scaled and rounded: each lane all ones
// or all zeros.
[[gnu::always_inline]] inline __m128d FormulaDecimalLanes(__m128d scaled, __m128d whole, __m128d limit) {
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d size = _mm_andnot_pd(sign, whole);
    const __m128d off = _mm_andnot_pd(sign, _mm_sub_pd(scaled, whole));
    return _mm_and_pd(_mm_cmplt_pd(size, limit),
                      _mm_cmple_pd(off, _mm_mul_pd(size, _mm_set1_pd(kFormulaDecimalCloseness))));
}
#endif

// Whether every one of n elements is such a decimal; with Store, each
// element's rounded units written to units as well (all of them, decimal
// or not). The compiler does not vectorise this test by itself.
template <bool Store>
inline bool ScanFormulaDecimals(const double* x, int n, double limit, double* units) {
    int i = 0;
    bool all = true;
#if defined(__SSE2__)
    const __m128d scale = _mm_set1_pd(kFormulaUnitsPerOne);
    const __m128d bound = _mm_set1_pd(limit);
    __m128d good = _mm_castsi128_pd(_mm_set1_epi64x(-1));
    for (; i + 2 <= n; i += 2) {
        const __m128d scaled = _mm_mul_pd(_mm_loadu_pd(x + i), scale);
        const __m128d whole = FormulaRoundedPair(scaled);
        good = _mm_and_pd(good, FormulaDecimalLanes(scaled, whole, bound));
        if constexpr (Store) _mm_storeu_pd(units + i, whole);
    }
    all = _mm_movemask_pd(good) == 3;
#endif
    for (; i < n; ++i) {
        all &= IsFormulaDecimal(x[i], limit);
        if constexpr (Store) units[i] = FormulaRoundedUnits(x[i]);
    }
    return all;
}

inline bool AllFormulaDecimals(const double* x, int n, double limit) {
    return ScanFormulaDecimals<false>(x, n, limit, nullptr);
}

// MA (Mean: the mean) and SUM (the sum) of the window.
template <bool Mean>
class FormulaWindowSum {
public:
    // Over n elements in all (which makes no difference).
    explicit FormulaWindowSum(int period, int = 0)
        : period_(period),
          exact_(period > 0 && period <= kLongestExactWindow),
          fastLimit_(exact_ ? std::min(kDecimalLimit, 0x1p53 / period) : 0.0) {}

    // valid: every element read has a value. Which results have one is
    // not known (a sum may equal the invalid marker).
    int Run(const double* x, double* out, int first, int count, bool valid = false) {
        for (int done = 0; done < count;) {
            // Until the window first fills, elements are checked one by one.
            const int filling = period_ > 0 ? std::clamp(period_ - 1 - first, done, count) : count;
            const int end = filling > done ? filling : done + std::min(count - done, kFormulaCleanChunk);
            const bool computed = filling == done && exact_ && missing_ == 0 && inexact_ == 0 &&
                                  AllFormulaDecimals(x + done + 1 - period_, period_ - 1, fastLimit_) &&
                                  (valid ? RunFull<false>(x + done, out + done, end - done)
                                         : RunFull<true>(x + done, out + done, end - done));
            if (!computed) RunChecked(x + done, out + done, first + done, end - done);
            done = end;
        }
        return FormulaBlockStep::kValidityUnknown;
    }

private:
    // Decimals are summed in units below 2^47, windows of this many of them
    // at most, so that the sums stay below 2^63; longer windows and the sum
    // of all elements (period 0) are summed in doubles.
    static constexpr double kDecimalLimit = 0x1p47;
    static constexpr int kLongestExactWindow = 1 << 16;

    // The result of a window of count elements: the exact sum divided once
    // when every element was a decimal.
    double Value(std::int64_t units, double others, int count) const {
        const double whole = static_cast<double>(units);
        if (inexact_ == 0) return Mean ? whole / (kFormulaUnitsPerOne * count) : whole / kFormulaUnitsPerOne;
        const double sum = whole / kFormulaUnitsPerOne + others;
        return Mean ? sum / count : sum;
    }

    // The elements while the window is full and every element of it is a
    // decimal below fastLimit_: the windows' sums of whole units are then
    // below 2^53, so doubles hold them exactly in any order of addition.
    // The loop takes every element that enters to be such a decimal with a
    // value, and tells afterwards whether they were (false: the elements
    // are to be computed again). Without Checked the elements are known to
    // have a value. Two elements at a time share the division, which
    // takes as long for two as for one.
    template <bool Checked>
    bool RunFull(const double* x, double* out, int count) {
        const double limit = fastLimit_;
        const double divisor = Mean ? kFormulaUnitsPerOne * period_ : kFormulaUnitsPerOne;
        const double* leaving = x + 1 - period_;
        // A local sum stays in a register; the member would be reloaded
        // after every store to out.
        double sum = static_cast<double>(units_);
        bool flawed = false;
        int k = 0;
#if defined(__SSE2__)
        const __m128d scale = _mm_set1_pd(kFormulaUnitsPerOne);
        const __m128d bound = _mm_set1_pd(limit);
        const __m128d invalidMarker = _mm_set1_pd(kFormulaInvalid);
        const __m128d divisors = _mm_set1_pd(divisor);
        __m128d good = _mm_castsi128_pd(_mm_set1_epi64x(-1));
        __m128d invalid = _mm_setzero_pd();
        for (; k + 2 <= count; k += 2) {
            const __m128d values = _mm_loadu_pd(x + k);
            const __m128d scaled = _mm_mul_pd(values, scale);
            const __m128d entering = FormulaRoundedPair(scaled);
            const __m128d change =
                _mm_sub_pd(entering, FormulaRoundedPair(_mm_mul_pd(_mm_loadu_pd(leaving + k), scale)));
            good = _mm_and_pd(good, FormulaDecimalLanes(scaled, entering, bound));
            if constexpr (Checked) invalid = _mm_or_pd(invalid, _mm_cmpeq_pd(values, invalidMarker));
            // The sums before each element enters: the running sum, and it
            // with the first element's change.
            const double firstChange = _mm_cvtsd_f64(change);
            const __m128d before = _mm_set_pd(sum + firstChange, sum);
            sum += firstChange + _mm_cvtsd_f64(_mm_unpackhi_pd(change, change));
            _mm_storeu_pd(out + k, _mm_div_pd(_mm_add_pd(before, entering), divisors));
        }
        flawed = _mm_movemask_pd(good) != 3 || _mm_movemask_pd(invalid) != 0;
#endif
        for (; k < count; ++k) {
            const double entering = FormulaRoundedUnits(x[k]);
            flawed |= !IsFormulaDecimal(x[k], limit);
            if constexpr (Checked) flawed |= FormulaInvalidBit(x[k]) != 0;
            out[k] = (sum + entering) / divisor;
            sum += entering - FormulaRoundedUnits(leaving[k]);
        }
        if (flawed) return false;
        units_ = static_cast<std::int64_t>(sum);
        return true;
    }

    // Element by element: elements without a value add nothing and keep
    // the windows that hold them from a result (period 0: the mean is of
    // the elements with one).
    void RunChecked(const double* x, double* out, int first, int count) {
        for (int k = 0; k < count; ++k) {
            const int i = first + k;
            const bool present = IsFormulaValid(x[k]);
            if (present) Add(x[k], 1);
            missing_ += present ? 0 : 1;
            present_ += present ? 1 : 0;
            const bool complete = period_ > 0 ? i + 1 >= period_ && missing_ == 0 : present_ > 0;
            const double result = Value(units_, others_, period_ > 0 ? period_ : present_);
            out[k] = complete && IsFiniteFormulaResult(result) ? result : kFormulaInvalid;
            if (period_ == 0 || i + 1 < period_) continue;
            const double leaving = x[k + 1 - period_];
            if (IsFormulaValid(leaving)) {
                Add(leaving, -1);
            } else {
                --missing_;
            }
        }
    }

    // An element coming (sign 1) or leaving (-1).
    void Add(double value, int sign) {
        if (exact_ && IsFormulaDecimal(value, kDecimalLimit)) {
            units_ += sign * static_cast<std::int64_t>(FormulaRoundedUnits(value));
            return;
        }
        others_ += sign * value;
        inexact_ += sign;
        // The doubles' rounding goes with the last of them.
        if (inexact_ == 0) others_ = 0.0;
    }

    int period_;
    bool exact_;
    // The largest decimal of the loop without checks.
    double fastLimit_;
    // The sum of the elements with a value of the window's newest period - 1
    // (period 0: of all): the decimals' in units, the others' in doubles
    // and how many others there are; how many elements lack a value, and
    // how many elements with a value there were in all.
    std::int64_t units_ = 0;
    double others_ = 0.0;
    int inexact_ = 0;
    int missing_ = 0;
    int present_ = 0;
};
