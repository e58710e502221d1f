#pragma once
// The length of the market-specific body of a real-time quote record. A
// record is the 8-byte code, 24 bytes common to all markets, then the
// body, so readers step through an answer by 32 + this length.

#include "comm/StockCode.h"

// bodyStart + the body length of the code's market: 112 stocks, 80
// stock-market indexes, 108 Hong Kong, 96 futures and foreign markets, 24
// foreign exchange. 0 without a code or for a market without a body, so
// GetNowDataEnd(code) alone is the length.
int GetNowDataEnd(const StockCode* code, int bodyStart = 0);
