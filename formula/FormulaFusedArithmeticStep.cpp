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

// x: the operand's series, and for a difference the series subtracted.
template <Side S, bool Steady>
[[gnu::always_inline]] inline double OperandAt(const double* const* x, double single, double factor, int i,
                                               bool& started) {
    if constexpr (S == Side::Single) {
        return single;
    } else if constexpr (S == Side::Series) {
        return x[0][i];
    } else if constexpr (S == Side::Product) {
        double value = 0.0;
        const bool computed = ops::ComputeBinaryElement<ops::Multiply>(x[0][i], factor, value);
        return Staged<Steady>(computed, value, started);
    } else {
        double value = 0.0;
        const bool computed = ops::ComputeBinaryElement<ops::Minus>(x[0][i], x[1][i], value);
        return Staged<Steady>(computed, value, started);
    }
}

template <class Op, Side L, Side R, bool Scaled, bool Steady>
[[gnu::always_inline]] inline double Element(const State& constants, bool* started, const double* const* in, int i) {
    const double a = OperandAt<L, Steady>(in, constants.single[0], constants.factor[0], i, started[0]);
    const double b = OperandAt<R, Steady>(in + 2, constants.single[1], constants.factor[1], i, started[1]);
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

// Without Checked the operands are known to have values.
template <class Op, bool Checked = true>
[[gnu::always_inline]] inline __m128d ComputePair(__m128d a, __m128d b) {
    const __m128d marker = _mm_set1_pd(kFormulaInvalid);
    const __m128d value = ApplyPair<Op>(a, b);
    const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), value);
    __m128d computed = _mm_cmple_pd(magnitude, _mm_set1_pd(std::numeric_limits<double>::max()));
    if constexpr (Checked) {
        computed = _mm_and_pd(computed, _mm_and_pd(_mm_cmpneq_pd(a, marker), _mm_cmpneq_pd(b, marker)));
    }
    if constexpr (Op::kDivision) computed = _mm_and_pd(computed, _mm_cmpneq_pd(b, _mm_setzero_pd()));
    return _mm_and_pd(computed, value);
}

// Known: a difference's series have values.
template <Side S, bool Known>
[[gnu::always_inline]] inline __m128d OperandPair(const double* const* x, double single, double factor, int i) {
    if constexpr (S == Side::Single) {
        return _mm_set1_pd(single);
    } else if constexpr (S == Side::Series) {
        return _mm_loadu_pd(x[0] + i);
    } else if constexpr (S == Side::Product) {
        return ComputePair<ops::Multiply>(_mm_loadu_pd(x[0] + i), _mm_set1_pd(factor));
    } else {
        return ComputePair<ops::Minus, !Known>(_mm_loadu_pd(x[0] + i), _mm_loadu_pd(x[1] + i));
    }
}

// The elements from i on, two at a time, once every operator has started;
// where it stopped.
template <class Op, Side L, Side R, bool Scaled, bool Known>
int RunSteadyPairs(const State& constants, const double* const* series, double* out, int i, int count) {
    // A copy, as stores to out could otherwise change the pointers.
    const double* const in[4] = {series[0], series[1], series[2], series[3]};
    for (; i + 2 <= count; i += 2) {
        const __m128d a = OperandPair<L, Known>(in, constants.single[0], constants.factor[0], i);
        const __m128d b = OperandPair<R, Known>(in + 2, constants.single[1], constants.factor[1], i);
        __m128d element = ComputePair<Op>(a, b);
        if constexpr (Scaled) element = ComputePair<ops::Multiply>(element, _mm_set1_pd(constants.resultFactor));
        _mm_storeu_pd(out + i, element);
    }
    return i;
}
#else
template <class Op, Side L, Side R, bool Scaled, bool Known>
int RunSteadyPairs(const State&, const double* const*, double*, int i, int) {
    return i;
}
#endif

bool AllStarted(const State& state) { return std::all_of(state.started, state.started + 4, [](bool s) { return s; }); }

// Element by element until every operator has started, then in pairs
// that need no flags.
template <class Op, Side L, Side R, bool Scaled>
void RunKernel(State& state, const double* const* in, bool known, double* out, int count) {
    const State constants = state;
    int i = 0;
    for (; i < count && !AllStarted(state); ++i) {
        out[i] = Element<Op, L, R, Scaled, false>(constants, state.started, in, i);
    }
    constexpr bool kDifference = L == Side::Difference || R == Side::Difference;
    if (kDifference && known) {
        i = RunSteadyPairs<Op, L, R, Scaled, kDifference>(constants, in, out, i, count);
    } else {
        i = RunSteadyPairs<Op, L, R, Scaled, false>(constants, in, out, i, count);
    }
    bool steady[4] = {true, true, true, true};
    for (; i < count; ++i) out[i] = Element<Op, L, R, Scaled, true>(constants, steady, in, i);
}

template <class Op, Side L, Side R>
Kernel PickScaled(bool scaled) {
    return scaled ? &RunKernel<Op, L, R, true> : &RunKernel<Op, L, R, false>;
}

template <class Op, Side L>
Kernel PickRight(Side right, bool scaled) {
    switch (right) {
        case Side::Series: return PickScaled<Op, L, Side::Series>(scaled);
        case Side::Single: return PickScaled<Op, L, Side::Single>(scaled);
        case Side::Product: return PickScaled<Op, L, Side::Product>(scaled);
        default: return PickScaled<Op, L, Side::Difference>(scaled);
    }
}

template <class Op>
Kernel PickKernel(Side left, Side right, bool scaled) {
    switch (left) {
        case Side::Series: return PickRight<Op, Side::Series>(right, scaled);
        case Side::Single: return PickRight<Op, Side::Single>(right, scaled);
        case Side::Product: return PickRight<Op, Side::Product>(right, scaled);
        default: return PickRight<Op, Side::Difference>(right, scaled);
    }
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

std::unique_ptr<FormulaBlockStep> FormulaFusedArithmeticStep::Make(std::uint8_t op, const Operands& operands) {
    if (!formula_fused_arithmetic::IsFusedOperator(op)) return nullptr;
    return std::unique_ptr<FormulaBlockStep>(new FormulaFusedArithmeticStep(op, operands));
}

bool FormulaFusedArithmeticStep::Prepare(int, const Input* inputs, const FormulaCall::Operand*) {
    namespace ops = formula_series_operators;
    const std::optional<double> factors[2] = {operands_.left, operands_.right};
    const bool differences[2] = {operands_.leftDifference, operands_.rightDifference};
    Side sides[2];
    int next = 0;
    for (int k = 0; k < 2; ++k) {
        const Input& input = inputs[next];
        slots_[2 * k] = next++;
        slots_[2 * k + 1] = differences[k] ? next++ : -1;
        state_.single[k] = input.single;
        state_.factor[k] = factors[k].value_or(0.0);
        if (differences[k]) {
            // A difference with a single goes the whole-series way.
            if (!input.isSeries || !inputs[slots_[2 * k + 1]].isSeries) return false;
            sides[k] = Side::Difference;
        } else if (!input.isSeries) {
            // A product of singles is a single, as the tree evaluation gives it.
            sides[k] = Side::Single;
            if (factors[k]) state_.single[k] = ops::SingleBinary<ops::Multiply>(input.single, *factors[k]);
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
    if (!usable || (operands_.result && !ops::HasSingleValue(*operands_.result))) return false;
    state_.resultFactor = operands_.result.value_or(0.0);
    state_.started[0] = sides[0] == Side::Series || sides[0] == Side::Single;
    state_.started[1] = sides[1] == Side::Series || sides[1] == Side::Single;
    state_.started[2] = false;
    state_.started[3] = !operands_.result;
    kernel_ = formula_fused_arithmetic::WithOperation(op_, [&](auto op) {
        return formula_fused_arithmetic::PickKernel<decltype(op)>(sides[0], sides[1], operands_.result.has_value());
    });
    return true;
}

int FormulaFusedArithmeticStep::Run(const Block& block, double* out) {
    const double* series[4] = {};
    for (int s = 0; s < 4; ++s) series[s] = slots_[s] >= 0 ? block.inputs[slots_[s]] : nullptr;
    // Whether the differences' series have values throughout.
    bool known = true;
    for (int s = 1; s < 4; s += 2) {
        if (slots_[s] >= 0) known = known && block.valid[slots_[s - 1]] && block.valid[slots_[s]];
    }
    kernel_(state_, series, known, out, block.count);
    return kValidityUnknown;
}

bool FormulaFusedArithmeticStep::Started() const { return formula_fused_arithmetic::AllStarted(state_); }
