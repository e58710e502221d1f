#pragma once
// A security's quote at one moment of the trading day, the trades (ticks)
// that led there and the day's points, in stored units: prices times the
// board's price unit, volumes in shares (contracts for futures, hands for
// indexes), amounts in yuan.

#include <array>
#include <cstdint>
#include <vector>

struct SampleQuote {
    int minute = 0;  // minute index of the last trade
    std::int32_t open = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t last = 0;
    std::uint32_t volume = 0;
    double amount = 0;
    std::array<std::int32_t, 5> bids{};
    std::array<std::uint32_t, 5> bidVolumes{};
    std::array<std::int32_t, 5> asks{};
    std::array<std::uint32_t, 5> askVolumes{};
    std::uint32_t lastVolume = 0;   // of the last trade
    std::uint32_t outerVolume = 0;  // traded at the ask
    std::uint32_t innerVolume = 0;  // traded at the bid
    std::uint32_t openInterest = 0;
    // Indexes: their constituents up and down since the previous close.
    int rising = 0;
    int falling = 0;
    int members = 0;
    // Indexes: the average move of their constituents, in ten-thousandths.
    int averageMove = 0;
};

struct SampleTick {
    int minute = 0;
    std::int32_t price = 0;
    std::uint32_t totalVolume = 0;  // of the day so far
    std::int32_t bid = 0;
    std::int32_t ask = 0;
};

// The state after each minute of a day with minute data: point 0 is the
// open, point m the end of the m-th trading minute.
struct SampleTrendDay {
    int date = 0;
    std::int32_t previousClose = 0;
    std::vector<SampleQuote> points;
};
