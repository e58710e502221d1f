#pragma once
// A quotient kept with the operands it was computed from. Every quote push
// rescales the price figures with divisions that wait on each other, while
// their operands change only when the scale does.

#include <limits>

class KeptQuotient {
public:
    // dividend / divisor, the same double as computing it afresh.
    double Of(double dividend, double divisor) {
        if (dividend != dividend_ || divisor != divisor_) {
            dividend_ = dividend;
            divisor_ = divisor;
            quotient_ = dividend / divisor;
        }
        return quotient_;
    }

private:
    // NaN equals nothing, so the first call divides.
    double dividend_ = std::numeric_limits<double>::quiet_NaN();
    double divisor_ = std::numeric_limits<double>::quiet_NaN();
    double quotient_ = 0.0;
};
