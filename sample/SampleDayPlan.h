#pragma once
// What the daily model decides about one day of one security before the
// day is traded: its reference price and limits, its own moves at the
// open and at the close (the market's and its industry's come from the
// factors), its volume and the seed of the day's own random streams.

#include <cstdint>

struct SampleDayPlan {
    int day = 0;   // history day
    int date = 0;  // YYYYMMDD
    std::int32_t reference = 0;  // previous close, or its ex-rights value
    std::int32_t limitUp = 0;    // 0 without a limit
    std::int32_t limitDown = 0;
    double openMove = 0;   // own log move at the open
    double closeMove = 0;  // own log move at the close
    double deviation = 0;  // of the own move per minute
    double volume = 0;     // shares the day is expected to trade
    std::uint64_t seed = 0;
};
