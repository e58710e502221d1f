#include "formula/FormulaAverageCrossStep.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdint>

#include "formula/CExpressionNode.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaNameTables.h"
#include "formula/FormulaWindowSum.h"

namespace formula_average_cross {

// The largest product of a window's elements' size in units and the two
// periods: sums of different means of elements below it, divided by the
// periods, lie further apart than a rounded mean's unit in the last
// place, and both sums and their products with a period stay exact.
constexpr double kLargestScaledSum = 0x1p50;

// For elements [from, n), given the gap (slow * fast sum - fast * slow sum)
// of the element before: whether the fast mean is above the slow one, as
// all bits set or none. Gaps, their changes and sums of four changes are
// whole numbers below 2^53, which doubles hold and add exactly.
void AboveFrom(const double* units, int from, int n, int fast, int slow, double gap, std::int64_t* above) {
    const double fastPeriod = fast;
    const double slowPeriod = slow;
    auto change = [&](int i) {
        return slowPeriod * (units[i] - units[i - fast]) - fastPeriod * (units[i] - units[i - slow]);
    };
    int i = from;
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd();
    const __m128d slows = _mm_set1_pd(slowPeriod);
    const __m128d fasts = _mm_set1_pd(fastPeriod);
    auto changes = [&](int at) {
        const __m128d entering = _mm_loadu_pd(units + at);
        return _mm_sub_pd(_mm_mul_pd(slows, _mm_sub_pd(entering, _mm_loadu_pd(units + at - fast))),
                          _mm_mul_pd(fasts, _mm_sub_pd(entering, _mm_loadu_pd(units + at - slow))));
    };
    // A pair's changes summed up to each of its elements.
    auto runningSums = [](__m128d pair) { return _mm_add_pd(pair, _mm_unpacklo_pd(_mm_setzero_pd(), pair)); };
    __m128d gaps = _mm_set1_pd(gap);
    // Four elements at a time, whose gaps wait on one addition to the gap
    // before them.
    for (; i + 4 <= n; i += 4) {
        const __m128d low = runningSums(changes(i));
        const __m128d high = _mm_add_pd(runningSums(changes(i + 2)), _mm_unpackhi_pd(low, low));
        const __m128d lowGaps = _mm_add_pd(gaps, low);
        const __m128d highGaps = _mm_add_pd(gaps, high);
        gaps = _mm_unpackhi_pd(highGaps, highGaps);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(above + i), _mm_castpd_si128(_mm_cmpgt_pd(lowGaps, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(above + i + 2), _mm_castpd_si128(_mm_cmpgt_pd(highGaps, zero)));
    }
    gap = _mm_cvtsd_f64(gaps);
#endif
    for (; i < n; ++i) {
        gap += change(i);
        above[i] = -static_cast<std::int64_t>(gap > 0);
    }
}

}  // namespace formula_average_cross

std::optional<FormulaAverageCrossStep::Parts> FormulaAverageCrossStep::Of(
    const CExpressionNode& tree, bool (*same)(const CExpressionNode*, const CExpressionNode*)) {
    if (!CallsLibraryFunction(&tree, "CROSS")) return std::nullopt;
    const CExpressionNode* averages[2] = {tree.arguments[0], tree.arguments[1]};
    for (const CExpressionNode* average : averages) {
        if (!CallsLibraryFunction(average, "MA")) return std::nullopt;
    }
    if (!same(averages[0]->arguments[0], averages[1]->arguments[0])) return std::nullopt;
    return Parts{averages[0]->arguments[0], {averages[0]->arguments[1], averages[1]->arguments[1]}};
}

bool FormulaAverageCrossStep::Prepare(int n, const Input* inputs, const FormulaCall::Operand* values) {
    namespace f = formula_average_cross;
    const double* x = inputs[0].values;
    if (x == nullptr) return false;
    int periods[2];
    for (int k = 0; k < 2; ++k) {
        periods[k] = FormulaCall::BarCountOf(values[k]);
        // Longer windows than the series have no value at all.
        if (periods[k] < 1 || periods[k] > n || FormulaCall::VariesByBar(values[k])) return false;
    }
    const int fast = periods[0];
    const int slow = periods[1];
    // Below the marker, no mean is one; the bound keeps every sum within
    // the exact loop of FormulaWindowSum, so the means are those it gives.
    const double limit = std::min(f::kLargestScaledSum / (static_cast<double>(fast) * slow),
                                  kFormulaInvalid * kFormulaUnitsPerOne);
    units_.resize(static_cast<std::size_t>(n));
    if (!ScanFormulaDecimals<true>(x, n, limit, units_.data())) return false;
    start_ = std::max(fast, slow);
    above_.resize(static_cast<std::size_t>(n));
    std::int64_t* above = above_.data();
    // The gap of the last element whose windows are not both full.
    double sums[2] = {};
    for (int i = 0; i < start_; ++i) {
        sums[0] += units_[i] - (i >= fast ? units_[i - fast] : 0.0);
        sums[1] += units_[i] - (i >= slow ? units_[i - slow] : 0.0);
    }
    const double gap = slow * sums[0] - fast * sums[1];
    above[start_ - 1] = -static_cast<std::int64_t>(gap > 0);
    f::AboveFrom(units_.data(), start_, n, fast, slow, gap, above);
    return true;
}

int FormulaAverageCrossStep::Run(const Block& block, double* out) {
    const std::int64_t* above = above_.data();
    const int end = block.first + block.count;
    int i = block.first;
    for (; i < std::min(start_, end); ++i) out[i - block.first] = kFormulaInvalid;
    const std::int64_t one = std::bit_cast<std::int64_t>(1.0);
#if defined(__SSE2__)
    const __m128i ones = _mm_set1_epi64x(one);
    for (; i + 2 <= end; i += 2) {
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i - 1));
        const __m128i crossed = _mm_and_si128(_mm_andnot_si128(before, now), ones);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i - block.first), crossed);
    }
#endif
    for (; i < end; ++i) out[i - block.first] = std::bit_cast<double>(above[i] & ~above[i - 1] & one);
    return std::min(std::max(block.first, start_), end);
}
