#pragma once
// One security of the sample: what the market tables show of it and the
// constants its price model runs on.

#include <string>

#include "comm/StockCode.h"

struct SampleSecurity {
    enum class Kind { kShare, kIndex, kFund, kBond, kHongKong, kFutures, kForex };

    StockCode code;
    std::string name;  // GBK, at most 16 bytes
    Kind kind = Kind::kShare;
    int board = 0;  // index into SampleUniverse::Boards()
    int industry = -1;
    int region = -1;
    unsigned concepts = 0;  // bit per concept
    bool specialTreatment = false;
    // The history day of its first bar.
    int listedFrom = 0;
    double startPrice = 0;
    // Circulating shares today (open interest for futures).
    double shares = 0;
    double totalShares = 0;
    double beta = 0;
    double volatility = 0;  // of its own daily moves
    double turnover = 0;    // of its shares per day
    int tick = 0;           // price step in stored units; 0 for its board's
    // Hong Kong warrants: the stock they are written on, a put or a call,
    // and the strike price in dollars.
    StockCode underlying{};
    bool put = false;
    double strike = 0;
};
