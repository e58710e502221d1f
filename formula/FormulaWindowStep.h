#pragma once
// The window functions as steps of a block-wise evaluation.

#include <optional>

#include "formula/FormulaBlockStep.h"
#include "formula/FormulaCall.h"
#include "formula/FormulaWindowScan.h"

// A function over a window of argument 1 bars (at least Minimum), block by
// block: Kernel(period, n) computes it over n elements in all.
template <class Kernel, int Minimum>
class FormulaWindowStep final : public FormulaBlockStep {
public:
    bool Prepare(int n, const Input* inputs, const FormulaCall::Operand* values) override {
        period_ = FormulaCall::BarCountOf(values[0]);
        if (!inputs[0].isSeries || period_ < Minimum || FormulaCall::VariesByBar(values[0])) return false;
        period_ = FormulaWindowPeriod(period_, n);
        kernel_.emplace(period_, n);
        return true;
    }
    int Lookback() const override { return period_; }
    int Run(const Block& block, double* out) override {
        return kernel_->Run(block.inputs[0], out, block.first, block.count, block.valid[0]);
    }

private:
    int period_ = 0;
    std::optional<Kernel> kernel_;
};
