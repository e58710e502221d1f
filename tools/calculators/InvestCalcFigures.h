#pragma once
// What "股市计算器" computes for one round trip of a stock, in single
// precision as the user's figures are kept: the break-even price, the
// fees, the capital put in and taken out, the profit and its ratio, and
// the ex-rights price. Each result is the text its field shows.

#include <cstdint>

#include "platform/base/CString.h"

struct InvestCalcInputs {
    std::int32_t shares = 0;
    // The fee rate as entered, per mille; the minimum fee of one trade.
    float feeRate = 0;
    float minimumFee = 0;
    float buyPrice = 0;
    float sellPrice = 0;
    // The ex-rights inputs per share.
    float bonusShares = 0;
    float dividend = 0;
    float basePrice = 0;
    float rightsShares = 0;
    float rightsPrice = 0;
};

struct InvestCalcFigures {
    CString breakEven;
    CString capitalIn;
    CString capitalOut;
    CString totalFees;
    CString profit;
    CString profitRatio;
    CString exRights;
};

// The fee-rate text as a number; a text that is no number counts as 0.
float ParseFeeRate(const CString& text);
InvestCalcFigures ComputeInvestCalc(const InvestCalcInputs& inputs);
