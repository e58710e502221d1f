#pragma once
// What "期货计算器" computes for one trade of a contract kind, in single
// precision: amounts, margins, fees, net profit and its rate, and the
// break-even, minimum-profit and maximum-stop prices (per ton, the fee
// spread over the lots' units).

#include <cstdint>

struct FuturesProduct;

struct FuturesTrade {
    float openPrice = 0;
    float closePrice = 0;
    std::int32_t lots = 0;
    // 0 long, 1 short.
    int direction = 0;
    // Percent of the open price.
    float minProfit = 0;
    float maxLoss = 0;
};

struct FuturesFigures {
    float openMargin = 0;
    float closeMargin = 0;
    float fee = 0;
    float openAmount = 0;
    float closeAmount = 0;
    float netProfit = 0;
    float profitRate = 0;
    float breakEven = 0;
    float minProfitPrice = 0;
    float maxStopPrice = 0;
};

FuturesFigures ComputeFutures(const FuturesProduct& product, const FuturesTrade& trade);
