/*
 * Tries a price with proportional commissions first and turns to the minimum fee for both trades
 * when the sale's commission falls short of it.
 */
#include "info/BreakEvenPrice.h"

#include <cmath>

float CalcBreakEvenPrice(std::int32_t quantity, float buyPrice, float rate, float minimumFee) {
    if (quantity == 0 || rate >= 1.0f) return 0.0f;
    const float price = buyPrice * (1.0f + rate) / (1.0f - rate);
    const float saleFee = static_cast<float>(quantity) * price * rate;
    // Commissions compare in units of 0.00001 yuan.
    if (std::trunc(saleFee * 100000.0f) >= std::trunc(minimumFee * 100000.0f)) return price;
    // 100 shares bought at 10, rate 0.001, minimum 5: the price above is about 10.02 and its fee
    // about 1.00, below 5, so the answer is (1000 + 10) / 100 = 10.10.
    return (static_cast<float>(quantity) * buyPrice + 2.0f * minimumFee) / static_cast<float>(quantity);
}
