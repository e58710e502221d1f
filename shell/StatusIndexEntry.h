#pragma once
// One index of the status bar's tickers: its stock record (the first of
// the record's two values is the previous close) and the six quote values
// of its last index-ticker answer: [0] last price, [2] amount as a 32-bit
// float, [3..5] the index statistics.

#include <array>
#include <cstdint>

#include "comm/CStockInfo.h"

struct StatusIndexEntry {
    static constexpr int kQuoteValues = 6;

    CStockInfo record;
    std::array<std::int32_t, kQuoteValues> quote{};
};
