#pragma once
// The price at which a holding sells without loss once the commission of
// the purchase and of the sale is paid.

#include <cstdint>

// quantity in shares, buyPrice in yuan, rate the commission as a fraction
// of the amount traded, minimumFee the least commission of one trade.
// 0 for no shares, and for a rate of 1 or more (no price covers it).
float CalcBreakEvenPrice(std::int32_t quantity, float buyPrice, float rate, float minimumFee);
