#pragma once
// The live quote of a security as the data source of a formula window
// keeps it: prices are integers in units of the price divisor, volumes
// are shares.

#include <cstdint>

// Shares and earnings of the security, for turnover and price/earnings.
struct ShareData {
    double circulatingShares = 0;
    double earningsPerShare = 0;
};

struct QuoteLevel {
    std::int32_t price = 0;
    std::uint32_t volume = 0;
};

struct LiveQuoteRecord {
    std::int32_t previousClose = 0;     // 昨收
    std::uint32_t averageVolume5 = 0;   // 5日均量
    std::int32_t minutesTraded = 0;     // minutes traded so far today
    std::uint32_t lastVolume = 0;       // 现手
    std::uint32_t outerVolume = 0;      // 外盘
    std::uint32_t innerVolume = 0;      // 内盘
    std::int32_t open = 0;              // 开盘
    std::int32_t high = 0;              // 最高
    std::int32_t low = 0;               // 最低
    std::int32_t price = 0;             // 现价
    std::uint32_t totalVolume = 0;      // 总手
    double amount = 0;                  // 金额
    QuoteLevel buy[5];                  // 买一 to 买五
    QuoteLevel sell[5];                 // 卖一 to 卖五
    std::int32_t lotSize = 0;
    std::int32_t tradingMinutes = 0;    // minute points of the trading day
    const ShareData* shares = nullptr;
};
