#pragma once
// The block report's record of a stock's current quote (its now data): the
// member record the block report job hands the block column functions.
// The grid fills it on the main thread before the job starts, with the
// quote answer's values and, from the program's tables, what the columns
// need besides, so the job reads no shared table while it runs.

#include <cstdint>

#include "comm/CStockInfo.h"

class NowQuoteRecord : public CStockInfo {
public:
    // Prices in the integer price units of the quote records.
    std::int32_t open = 0;
    std::int32_t last = 0;
    // Lots, of lotSize shares each.
    std::int32_t volume = 0;
    std::int32_t lotSize = 1;
    float amount = 0.0f;
    // The units of a price per yuan (0: unknown).
    std::int32_t priceDivisor = 0;
    // As the stock table's turnover and price-earnings fields take them;
    // 0 when the stock has no finance figure.
    double circulatingShares = 0.0;
    double earningsPerShare = 0.0;
};
