/*
 * Computes a stock round trip without kept state: a fee for each side, the capital in and out from
 * those, and the profit as their difference. Values stay numbers until they are formatted for
 * display. The ex-rights price is separate and uses none of the trade's inputs.
 */
#include "tools/calculators/InvestCalcFigures.h"

#include <cmath>
#include <cstdlib>

#include "info/BreakEvenPrice.h"

namespace {

constexpr char kMoneyFormat[] = "%.3f";
constexpr char kRatioFormat[] = "%.2f%%";
constexpr char kZeroText[] = "0.000";

CString Money(float value) {
    CString text;
    text.Format(kMoneyFormat, static_cast<double>(value));
    return text;
}

// A fee below the minimum, compared in units of 0.00001 yuan, is the
// minimum. A trade of no shares pays nothing.
float Fee(std::int32_t shares, float price, float rate, float minimum) {
    if (shares == 0) return 0.0f;
    const float fee = static_cast<float>(shares) * price * rate;
    // At a rate of 0.0055, 1000 shares at 10 cost 55; 100 shares come to 5.5 and pay a minimum of
    // 10 instead.
    return std::trunc(fee * 100000.0f) < std::trunc(minimum * 100000.0f) ? minimum : fee;
}

CString ExRightsPrice(const InvestCalcInputs& in) {
    // Base 10, dividend 0.5, 0.2 bonus shares and 0.3 rights shares at 5 give (10 - 0.5 + 1.5) /
    // 1.5 = 7.333.
    const float price = (in.basePrice - in.dividend + in.rightsPrice * in.rightsShares) /
                        (1.0f + in.bonusShares + in.rightsShares);
    // Catches amounts within 0.001 of zero, so a tiny negative price does not show as "-0.000".
    if (std::trunc(price * 1000.0f) == 0.0f) return kZeroText;
    return Money(price);
}

}  // namespace

float ParseFeeRate(const CString& text) { return static_cast<float>(std::atof(text.GetString())); }

InvestCalcFigures ComputeInvestCalc(const InvestCalcInputs& in) {
    const float rate = in.feeRate * 0.001f;
    const float shares = static_cast<float>(in.shares);
    const float buyFee = Fee(in.shares, in.buyPrice, rate, in.minimumFee);
    const float sellFee = Fee(in.shares, in.sellPrice, rate, in.minimumFee);
    const float capitalIn = shares * in.buyPrice + buyFee;
    const float capitalOut = shares * in.sellPrice - sellFee;

    InvestCalcFigures figures;
    figures.breakEven = Money(CalcBreakEvenPrice(in.shares, in.buyPrice, rate, in.minimumFee));
    figures.totalFees = Money(buyFee + sellFee);
    figures.capitalIn = Money(capitalIn);
    figures.capitalOut = Money(capitalOut);
    figures.profit = Money(capitalOut - capitalIn);
    // Capital of less than 1 counts as none, which also keeps the division below away from zero.
    if (std::trunc(capitalIn) == 0.0f) {
        figures.profitRatio = kZeroText;
    } else {
        figures.profitRatio.Format(kRatioFormat, static_cast<double>((capitalOut - capitalIn) / capitalIn * 100.0f));
    }
    figures.exRights = ExRightsPrice(in);
    return figures;
}
