#pragma once
// Writing a computed series in one pass, by the rule every operator
// follows: elements that cannot be computed are 0.0, except those before
// the first computed element, which hold the invalid marker.

#include <algorithm>
#include <cmath>
#include <limits>

#include "formula/FormulaMarkers.h"

// Infinite and NaN results count as not computed, so that no series ever
// carries them.
inline bool IsFiniteFormulaResult(double value) { return std::fabs(value) <= std::numeric_limits<double>::max(); }

// compute(i, value) sets value (0.0 when it cannot) and tells whether
// element i was computed; elements from computable to n are not.
template <class Compute>
[[gnu::always_inline]] inline void FillFormulaSeries(double* out, int n, int computable, Compute compute) {
    int first = 0;
    double value = 0.0;
    while (first < computable && !compute(first, value)) ++first;
    if (first == computable) {
        std::fill(out, out + n, 0.0);
        return;
    }
    std::fill(out, out + first, kFormulaInvalid);
    for (int i = first; i < computable; ++i) {
        compute(i, value);
        out[i] = value;
    }
    std::fill(out + computable, out + n, 0.0);
}
