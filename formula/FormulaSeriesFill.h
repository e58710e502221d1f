#pragma once
// Writing a computed series in one pass, by the rule every operator
// follows: elements that cannot be computed are 0.0, except those before
// the first computed element, which hold the invalid marker.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "formula/FormulaMarkers.h"

// Infinite and NaN results count as not computed, so that no series ever
// carries them.
inline bool IsFiniteFormulaResult(double value) { return std::fabs(value) <= std::numeric_limits<double>::max(); }

// Whether every one of n elements has a value. The compiler does not
// vectorise this test by itself.
inline bool AllFormulaValid(const double* x, int n) {
    int i = 0;
    bool missing = false;
#if defined(__SSE2__)
    const __m128d invalid = _mm_set1_pd(kFormulaInvalid);
    __m128d found = _mm_setzero_pd();
    for (; i + 4 <= n; i += 4) {
        const __m128d low = _mm_cmpeq_pd(_mm_loadu_pd(x + i), invalid);
        const __m128d high = _mm_cmpeq_pd(_mm_loadu_pd(x + i + 2), invalid);
        found = _mm_or_pd(found, _mm_or_pd(low, high));
    }
    missing = _mm_movemask_pd(found) != 0;
#endif
    for (; i < n; ++i) missing |= x[i] == kFormulaInvalid;
    return !missing;
}

// The last of n elements without a value, -1 when every one has one:
// chunks looked over from the end, the one that holds it element by element.
inline int FormulaLastMissing(const double* x, int n) {
    constexpr int kChunk = 64;
    for (int end = n; end > 0; end -= kChunk) {
        const int begin = std::max(0, end - kChunk);
        if (AllFormulaValid(x + begin, end - begin)) continue;
        for (int i = end - 1;; --i) {
            if (!IsFormulaValid(x[i])) return i;
        }
    }
    return -1;
}

// 1 when a value is the invalid marker, or is not finite: tests on the
// bits, which leave the floating-point units to the computation that a
// loop checks this way.
inline std::uint64_t FormulaInvalidBit(double value) {
    return std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(kFormulaInvalid) ? 1 : 0;
}
inline std::uint64_t FormulaNonFiniteBit(double value) {
    constexpr std::uint64_t kExponent = 0x7FF0000000000000;
    return (std::bit_cast<std::uint64_t>(value) & kExponent) == kExponent ? 1 : 0;
}

// The rule written in parts, in order: compute(i, value) for i of the part
// sets value (0.0 when it cannot) and tells whether element i was
// computed. Started() tells whether any element has been.
class FormulaElementFill {
public:
    template <class Compute>
    [[gnu::always_inline]] void Run(double* out, int count, Compute compute) {
        int i = 0;
        double value = 0.0;
        for (; !started_ && i < count; ++i) {
            started_ = compute(i, value);
            out[i] = started_ ? value : kFormulaInvalid;
        }
        for (; i < count; ++i) {
            compute(i, value);
            out[i] = value;
        }
    }
    bool Started() const { return started_; }
    // After the elements [0, computable) of a whole series of n: the rest
    // are 0.0, and all of them when none was computed.
    void Finish(double* out, int n, int computable) const {
        std::fill(started_ ? out + computable : out, out + n, 0.0);
    }

private:
    bool started_ = false;
};

// compute(i, value) as above for the whole series; elements from
// computable to n are not computed.
template <class Compute>
[[gnu::always_inline]] inline void FillFormulaSeries(double* out, int n, int computable, Compute compute) {
    FormulaElementFill fill;
    fill.Run(out, computable, compute);
    fill.Finish(out, n, computable);
}
