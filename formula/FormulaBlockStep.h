#pragma once
// One operator or library function of a statement evaluated block by
// block: it computes the elements of its result in order, a cache-sized
// block at a time, carrying what it needs from one block to the next, and
// gives exactly what the whole-series evaluation gives.

#include <array>
#include <cstddef>
#include <memory>

#include "formula/FormulaCall.h"

class FormulaBlockStep {
public:
    // The most series a step reads.
    static constexpr std::size_t kMaxInputs = 4;
    // What Run returns when it cannot tell which elements have a value.
    static constexpr int kValidityUnknown = -1;

    // What an input is for the whole run: a series, or a single value;
    // values: the whole series when it is a name's, else null.
    struct Input {
        bool isSeries = false;
        double single = 0.0;
        const double* values = nullptr;
    };

    virtual ~FormulaBlockStep() = default;

    // Prepares a run over n elements with the inputs and the call's value
    // arguments (periods, weights) evaluated. False when the whole-series
    // evaluation would give no series of n elements: the statement then
    // goes that way.
    virtual bool Prepare(int n, const Input* inputs, const FormulaCall::Operand* values) = 0;
    // How many elements before the current one it reads of its inputs.
    virtual int Lookback() const { return 0; }

    // The elements [first, first + count) of a run: each series input
    // points at its element first, with Lookback() elements before it
    // readable (those before element 0 are never read); singles are null.
    // valid: whether a series input has a value at every element the
    // block reads, so that the step need not look.
    struct Block {
        std::array<const double*, kMaxInputs> inputs{};
        std::array<bool, kMaxInputs> valid{};
        int first = 0;
        int count = 0;
    };
    // Computes the block into out. Returns where the elements of out that
    // all have a value begin (from first to first + count), or
    // kValidityUnknown.
    virtual int Run(const Block& block, double* out) = 0;
    // False after a run in which an element-wise step computed no element:
    // the whole-series rule then makes every element 0.0, which blocks
    // cannot know in advance.
    virtual bool Started() const { return true; }

    // Whether a block of this step can be computed together with one of
    // follower, a step whose first input is this step's output.
    virtual bool RunsWith(const FormulaBlockStep& /*follower*/) const { return false; }
    // Computes the block into out and follower's block (whose first input
    // is out) into followerOut, as Run and then follower.Run give them,
    // in one loop; which elements have a value is not told.
    virtual void RunWith(const Block& /*block*/, double* /*out*/, FormulaBlockStep& /*follower*/,
                         const Block& /*followerBlock*/, double* /*followerOut*/) {}
};

// A library function that can run block-wise: its first arguments are
// series inputs, the others values.
struct FormulaBlockFunction {
    int seriesArguments;
    std::unique_ptr<FormulaBlockStep> (*make)();
};

template <class Step>
std::unique_ptr<FormulaBlockStep> MakeFormulaBlockStep() {
    return std::make_unique<Step>();
}
