#pragma once
// A security's figures of the day so far and of the days before it, as
// the day-figures answer (0x0606, 68 bytes) and the Hong Kong statistics
// answer (0x0609, 80 bytes) carry them after the request's 16 header
// bytes. The offline provider fills them from the local files, the sample
// quote server from the day it plays; both write them here.

#include <cstddef>
#include <cstdint>

#include "disk/files/BarFigures.h"
#include "platform/base/WinTypes.h"

struct DayStatistics {
    static constexpr std::size_t kDayFiguresSize = 68;
    static constexpr std::size_t kHongKongSize = 80;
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

    // Write from offset 16 of an answer of kDayFiguresSize or
    // kHongKongSize bytes; the 4 bytes after the day figures stay as they
    // are.
    void WriteDayFigures(BYTE* answer) const;
    void WriteHongKong(BYTE* answer) const;
};
