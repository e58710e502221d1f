#pragma once
// The recursive averages (EMA, SMA, DMA) over a series, in parts.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "formula/FormulaBlockStep.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaSeriesFill.h"
#include "formula/FormulaWindowScan.h"

// A recursive average: y starts at the first element with a value and
// becomes step(y, x[i], i) at each later one. Elements without a value,
// and steps without one or that are not finite, give the invalid marker
// and leave y as it was.
class FormulaRecursion {
public:
    // valid: every element of x has a value. Returns where the results
    // that all have a value begin, or kValidityUnknown.
    template <class Step>
    [[gnu::always_inline]] int Run(const double* x, double* out, int first, int count, Step step, bool valid = false) {
        const bool startedBefore = started_;
        int k = 0;
        for (; !started_ && k < count; ++k) {
            started_ = IsFormulaValid(x[k]);
            y_ = started_ ? x[k] : y_;
            out[k] = started_ ? x[k] : kFormulaInvalid;
        }
        if (!started_) return first + count;
        const int from = startedBefore ? first : first + k - 1;
        bool clean = true;
        while (k < count) {
            const int chunk = std::min(count - k, kFormulaCleanChunk);
            clean &= valid ? RunChunk<false>(x + k, out + k, first + k, chunk, step)
                           : RunChunk<true>(x + k, out + k, first + k, chunk, step);
            k += chunk;
        }
        return clean ? from : FormulaBlockStep::kValidityUnknown;
    }

    // a over x into outA and b over outA into outB, n elements from
    // element first (x and the outputs at it), as a.Run and then b.Run
    // give them: where both have started, in one loop, so that their
    // chains run side by side as a hand loop keeps them instead of one
    // after the other.
    template <class StepA, class StepB>
    static void RunChained(FormulaRecursion& a, FormulaRecursion& b, const double* x, double* outA, double* outB, int n,
                           StepA stepA, StepB stepB, int first = 0) {
        for (int k = 0; k < n; k += kFormulaCleanChunk) {
            const int chunk = std::min(n - k, kFormulaCleanChunk);
            if (a.started_ && b.started_ &&
                RunChainedChunk(a, b, x + k, outA + k, outB + k, first + k, chunk, stepA, stepB)) {
                continue;
            }
            a.Run(x + k, outA + k, first + k, chunk, stepA);
            b.Run(outA + k, outB + k, first + k, chunk, stepB);
        }
    }

    // The result at bar i of x after y, once started, each element looked
    // at: the invalid marker, y unchanged, where x or the step has no
    // value or the step is not finite.
    template <class Step>
    [[gnu::always_inline]] static double CarefulElement(double& y, double x, int i, Step& step) {
        const double next = IsFormulaValid(x) ? step(y, x, i) : kFormulaInvalid;
        const bool computed = IsFormulaValid(next) && IsFiniteFormulaResult(next);
        y = computed ? next : y;
        return computed ? next : kFormulaInvalid;
    }

private:
    // Such elements are rare: a loop that assumes there are none keeps y's
    // chain as short as a hand loop's, and notes one on the side, off the
    // chain, in the time the chain leaves; then the careful loop runs.
    // Without Checked the elements of x are known to have a value. Whether
    // every result had one.
    template <bool Checked, class Step>
    [[gnu::always_inline]] bool RunChunk(const double* x, double* out, int first, int count, Step& step) {
        double y = y_;
        std::uint64_t flawed = 0;
        for (int k = 0; k < count; ++k) {
            if constexpr (Checked) flawed |= FormulaInvalidBit(x[k]);
            y = step(y, x[k], first + k);
            flawed |= FormulaInvalidBit(y);
            out[k] = y;
        }
        // A step scales y and adds to it, so a result that is not finite
        // makes every later one so: the last tells for the chunk.
        if (FormulaNonFiniteBit(y) == 0 && flawed == 0) {
            y_ = y;
            return true;
        }
        y = y_;
        for (int k = 0; k < count; ++k) out[k] = CarefulElement(y, x[k], first + k, step);
        y_ = y;
        return false;
    }

    // RunChained's loop over a chunk, assuming every element has a value;
    // false, a and b as they were, when one had none.
    template <class StepA, class StepB>
    [[gnu::always_inline]] static bool RunChainedChunk(FormulaRecursion& a, FormulaRecursion& b, const double* x,
                                                       double* outA, double* outB, int first, int count, StepA& stepA,
                                                       StepB& stepB) {
        double ya = a.y_;
        double yb = b.y_;
        std::uint64_t flawed = 0;
        for (int k = 0; k < count; ++k) {
            flawed |= FormulaInvalidBit(x[k]);
            ya = stepA(ya, x[k], first + k);
            flawed |= FormulaInvalidBit(ya);
            yb = stepB(yb, ya, first + k);
            flawed |= FormulaInvalidBit(yb);
            outA[k] = ya;
            outB[k] = yb;
        }
        if ((flawed | FormulaNonFiniteBit(ya) | FormulaNonFiniteBit(yb)) != 0) return false;
        a.y_ = ya;
        b.y_ = yb;
        return true;
    }

    bool started_ = false;
    double y_ = 0.0;
};

// One step of a recursive average of weight w.
inline double FormulaRecursiveStep(double w, double y, double value) {
    return IsFormulaValid(w) ? w * value + (1.0 - w) * y : kFormulaInvalid;
}


// The weight of SMA(X,N,M), or none for N below one or M without a value.
inline std::optional<double> FormulaSmoothedWeight(int period, double m) {
    if (period < 1 || !IsFormulaValid(m)) return std::nullopt;
    return m / period;
}

// The weight of EMA(X,N), or none for N below one.
inline std::optional<double> FormulaExponentialWeight(int period) {
    if (period < 1) return std::nullopt;
    return 2.0 / (period + 1);
}
