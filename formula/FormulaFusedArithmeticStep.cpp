#include "formula/FormulaFusedArithmeticStep.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <limits>
#include <type_traits>

#include "formula/FormulaBinaryElement.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaOp.h"

namespace formula_fused_arithmetic {

namespace ops = formula_series_operators;
using Side = FormulaFusedArithmeticStep::Side;
using State = FormulaFusedArithmeticStep::State;
using Kernel = FormulaFusedArithmeticStep::Kernel;

// An operator's element by its own fill rule: the invalid marker until it
// first computes one, then the value (0.0 when not computed). Once every
// operator has started (Steady) that is the value.
template <bool Steady>
[[gnu::always_inline]] inline double Staged(bool computed, double value, bool& started) {
    if constexpr (Steady) {
        return value;
    } else {
        const double element = started || computed ? value : kFormulaInvalid;
        started = started || computed;
        return element;
    }
}

template <Side S, bool Steady>
[[gnu::always_inline]] inline double OperandAt(const double* x, double single, double factor, int i, bool& started) {
    if constexpr (S == Side::Single) {
        return single;
    } else if constexpr (S == Side::Series) {
        return x[i];
    } else {
        double value = 0.0;
        const bool computed = ops::ComputeBinaryElement<ops::Multiply>(x[i], factor, value);
        return Staged<Steady>(computed, value, started);
    }
}

template <class Op, Side L, Side R, bool Scaled, bool Steady>
[[gnu::always_inline]] inline double Element(const State& constants, bool* started, const double* l, const double* r,
                                             int i) {
    const double a = OperandAt<L, Steady>(l, constants.single[0], constants.factor[0], i, started[0]);
    const double b = OperandAt<R, Steady>(r, constants.single[1], constants.factor[1], i, started[1]);
    double value = 0.0;
    bool computed = ops::ComputeBinaryElement<Op>(a, b, value);
    double element = Staged<Steady>(computed, value, started[2]);
    if constexpr (Scaled) {
        computed = ops::ComputeBinaryElement<ops::Multiply>(element, constants.resultFactor, value);
        element = Staged<Steady>(computed, value, started[3]);
    }
    return element;
}

#if defined(__SSE2__)
// The same rules two elements at a time, as the compiler does not
// vectorise the chained selects itself: the comparisons are those of the
// scalar code (a value unordered with the marker or with 0.0 differs from
// it), and a result not computed is +0.0.
template <class Op>
__m128d ApplyPair(__m128d a, __m128d b) {
    if constexpr (std::is_same_v<Op, ops::Plus>) return _mm_add_pd(a, b);
    if constexpr (std::is_same_v<Op, ops::Minus>) return _mm_sub_pd(a, b);
    if constexpr (std::is_same_v<Op, ops::Multiply>) return _mm_mul_pd(a, b);
    return _mm_div_pd(a, b);
}

template <class Op>
[[gnu::always_inline]] inline __m128d ComputePair(__m128d a, __m128d b) {
    const __m128d marker = _mm_set1_pd(kFormulaInvalid);
    const __m128d value = ApplyPair<Op>(a, b);
    const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), value);
    __m128d computed = _mm_and_pd(_mm_cmpneq_pd(a, marker), _mm_cmpneq_pd(b, marker));
    computed = _mm_and_pd(computed, _mm_cmple_pd(magnitude, _mm_set1_pd(std::numeric_limits<double>::max())));
    if constexpr (Op::kDivision) computed = _mm_and_pd(computed, _mm_cmpneq_pd(b, _mm_setzero_pd()));
    return _mm_and_pd(computed, value);
}

template <Side S>
[[gnu::always_inline]] inline __m128d OperandPair(const double* x, double single, double factor, int i) {
    if constexpr (S == Side::Single) {
        return _mm_set1_pd(single);
    } else if constexpr (S == Side::Series) {
        return _mm_loadu_pd(x + i);
    } else {
        return ComputePair<ops::Multiply>(_mm_loadu_pd(x + i), _mm_set1_pd(factor));
    }
}

// The elements from i on, two at a time, once every operator has started;
// where it stopped.
template <class Op, Side L, Side R, bool Scaled>
int RunSteadyPairs(const State& constants, const double* l, const double* r, double* out, int i, int count) {
    for (; i + 2 <= count; i += 2) {
        const __m128d a = OperandPair<L>(l, constants.single[0], constants.factor[0], i);
        const __m128d b = OperandPair<R>(r, constants.single[1], constants.factor[1], i);
        __m128d element = ComputePair<Op>(a, b);
        if constexpr (Scaled) element = ComputePair<ops::Multiply>(element, _mm_set1_pd(constants.resultFactor));
        _mm_storeu_pd(out + i, element);
    }
    return i;
}
#else
template <class Op, Side L, Side R, bool Scaled>
int RunSteadyPairs(const State&, const double*, const double*, double*, int i, int) {
    return i;
}
#endif

bool AllStarted(const State& state) { return std::all_of(state.started, state.started + 4, [](bool s) { return s; }); }

// Element by element until every operator has started, then in pairs
// that need no flags.
template <class Op, Side L, Side R, bool Scaled>
void RunKernel(State& state, const double* l, const double* r, double* out, int count) {
    const State constants = state;
    int i = 0;
    for (; i < count && !AllStarted(state); ++i) {
        out[i] = Element<Op, L, R, Scaled, false>(constants, state.started, l, r, i);
    }
    i = RunSteadyPairs<Op, L, R, Scaled>(constants, l, r, out, i, count);
    bool steady[4] = {true, true, true, true};
    for (; i < count; ++i) out[i] = Element<Op, L, R, Scaled, true>(constants, steady, l, r, i);
}

template <class Op, Side L, Side R>
Kernel PickScaled(bool scaled) {
    return scaled ? &RunKernel<Op, L, R, true> : &RunKernel<Op, L, R, false>;
}

template <class Op, Side L>
Kernel PickRight(Side right, bool scaled) {
    if (right == Side::Series) return PickScaled<Op, L, Side::Series>(scaled);
    if (right == Side::Single) return PickScaled<Op, L, Side::Single>(scaled);
    return PickScaled<Op, L, Side::Product>(scaled);
}

template <class Op>
Kernel PickKernel(Side left, Side right, bool scaled) {
    if (left == Side::Series) return PickRight<Op, Side::Series>(right, scaled);
    if (left == Side::Single) return PickRight<Op, Side::Single>(right, scaled);
    return PickRight<Op, Side::Product>(right, scaled);
}

bool IsFusedOperator(std::uint8_t op) {
    return op == FormulaOp::Plus || op == FormulaOp::Minus || op == FormulaOp::Multiply || op == FormulaOp::Divide;
}

// use(Op{}) with the operation of a fused operator code.
template <class Use>
auto WithOperation(std::uint8_t op, Use use) {
    switch (op) {
        case FormulaOp::Plus: return use(ops::Plus{});
        case FormulaOp::Minus: return use(ops::Minus{});
        case FormulaOp::Multiply: return use(ops::Multiply{});
        default: return use(ops::Divide{});
    }
}

}  // namespace formula_fused_arithmetic

std::unique_ptr<FormulaBlockStep> FormulaFusedArithmeticStep::Make(std::uint8_t op, const Factors& factors) {
    if (!formula_fused_arithmetic::IsFusedOperator(op)) return nullptr;
    return std::unique_ptr<FormulaBlockStep>(new FormulaFusedArithmeticStep(op, factors));
}

bool FormulaFusedArithmeticStep::Prepare(int, const Input* inputs, const FormulaCall::Operand*) {
    namespace ops = formula_series_operators;
    const std::optional<double> factors[2] = {factors_.left, factors_.right};
    Side sides[2];
    for (int k = 0; k < 2; ++k) {
        state_.single[k] = inputs[k].single;
        state_.factor[k] = factors[k].value_or(0.0);
        if (!inputs[k].isSeries) {
            // A product of singles is a single, as the tree evaluation gives it.
            sides[k] = Side::Single;
            if (factors[k]) state_.single[k] = ops::SingleBinary<ops::Multiply>(inputs[k].single, *factors[k]);
        } else if (factors[k]) {
            if (!ops::HasSingleValue(*factors[k])) return false;
            sides[k] = Side::Product;
        } else {
            sides[k] = Side::Series;
        }
    }
    // Singles alone are evaluated by the tree; one single must let the
    // operator compute, as its own step asks.
    if (sides[0] == Side::Single && sides[1] == Side::Single) return false;
    const bool usable = formula_fused_arithmetic::WithOperation(op_, [&](auto op) {
        using Op = decltype(op);
        return (sides[0] != Side::Single || ops::UsableSingle<Op>(state_.single[0], false)) &&
               (sides[1] != Side::Single || ops::UsableSingle<Op>(state_.single[1], true));
    });
    if (!usable || (factors_.result && !ops::HasSingleValue(*factors_.result))) return false;
    state_.resultFactor = factors_.result.value_or(0.0);
    state_.started[0] = sides[0] != Side::Product;
    state_.started[1] = sides[1] != Side::Product;
    state_.started[2] = false;
    state_.started[3] = !factors_.result;
    kernel_ = formula_fused_arithmetic::WithOperation(op_, [&](auto op) {
        return formula_fused_arithmetic::PickKernel<decltype(op)>(sides[0], sides[1], factors_.result.has_value());
    });
    return true;
}

int FormulaFusedArithmeticStep::Run(const Block& block, double* out) {
    kernel_(state_, block.inputs[0], block.inputs[1], out, block.count);
    return kValidityUnknown;
}

bool FormulaFusedArithmeticStep::Started() const { return formula_fused_arithmetic::AllStarted(state_); }
