#pragma once
// The statistics answer (0x0609) of a Hong Kong stock or warrant that its
// static and bid/ask pages show: trading minutes, volume, turnover,
// trades, three ratios, averages, monthly and 52-week highs and lows and
// the historical volatility. Ratios and volatility are x 1000.

#include <cstdint>

#include "disk/files/BarFigures.h"

class PacketReader;
struct StockCode;

struct HkStatistics {
    static constexpr int kRatios = 3;

    std::int32_t minutes = 0;
    std::uint32_t volume = 0;
    float turnover = 0;
    // The colour reference of the prices.
    std::int32_t reference = 0;
    std::int32_t trades = 0;
    std::int32_t ratios[kRatios] = {};
    // Averages, highs and lows and the volatility, in the answer's order.
    BarFigures figures;

    static HkStatistics Read(const PacketReader& packet);
    // A 0x0609 answer for the code, not in history; false for anything
    // else or an answer cut short.
    static bool FromAnswer(const PacketReader& packet, const StockCode& code, bool history,
                           HkStatistics* statistics);
};
