#pragma once
// Everything the files of one security are made of: its day bars, the
// minute bars and points of the days with minute data, the last day's
// trades and closing quote, and its ex-rights events.

#include <cstdint>
#include <vector>

#include "disk/files/KLineRecord.h"
#include "sample/SampleQuote.h"

struct SampleExRights {
    int date = 0;
    double bonus = 0;     // bonus shares per share
    double dividend = 0;  // cash per share, in yuan
};

struct SampleSeries {
    KLineArray dayBars;
    // One-minute bars of the days with minute data.
    KLineArray minuteBars;
    std::vector<SampleTrendDay> trendDays;
    // The last day's trades and its closing quote.
    std::vector<SampleTick> ticks;
    // A share's quotes through the days before the last whose order books
    // are kept, every few minutes of each (SampleHistory::kBookMinutes).
    std::vector<SampleTrendDay> bookDays;
    SampleQuote quote;
    std::vector<SampleExRights> events;
    std::int32_t previousClose = 0;  // the last day's reference
    // The average volume of the five days before the last.
    std::uint32_t averageVolume = 0;
};
