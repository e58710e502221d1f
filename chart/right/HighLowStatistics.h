#pragma once
// The high-low statistics answer (0x060A) of a stock as its table shows
// it: the 10-, 20- and 50-day average prices and the highs and lows of
// the month and of 52 weeks, with the reference price they are coloured
// against.

#include <cstdint>

#include "comm/PacketLayouts.h"

class PacketReader;

struct HighLowStatistics {
    static constexpr int kValues = sizeof(HighLowRecord::values) / sizeof(std::int32_t);

    std::int32_t reference = 0;
    std::int32_t values[kValues] = {};

    // A 0x060A answer for the code, not in history; false for anything
    // else or an answer cut short.
    static bool FromAnswer(const PacketReader& packet, const StockCode& code, bool history,
                           HighLowStatistics* statistics);
};
