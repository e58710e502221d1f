#pragma once
// A security's figures of the day so far and of the days before it, as
// the day-figures answer (kPacketDayFigures) and the Hong Kong statistics
// answer (kPacketHongKongStatistics) carry them (statisticslayout:: in
// comm/PacketLayouts.h). The offline provider fills them from the local
// files, the sample quote server from the day it plays; both write them
// here.

#include <cstdint>

#include "comm/PacketLayouts.h"
#include "disk/files/BarFigures.h"

struct DayStatistics {
    static constexpr int kRatios = 3;

    // The 0-based trading minute the day's figures reach; the Hong Kong
    // answer carries the minutes elapsed, one more.
    std::int32_t minute = 0;
    std::uint32_t volume = 0;
    float amount = 0;
    std::int32_t last = 0;
    // The previous close, the Hong Kong answer's colour reference.
    std::int32_t reference = 0;
    std::uint32_t trades = 0;
    // Hong Kong ratios x 1000: expected P/E, expected yield, price discount
    // (a warrant's holding ratios in the last two).
    std::int32_t ratios[kRatios] = {};
    BarFigures figures;

    // The answers' records, put at statisticslayout::kRecordAt.
    DayFiguresRecord DayFigures() const;
    HongKongStatisticsRecord HongKong() const;
};
