#pragma once
// What a region tells each of its K-line figures (BarsChanged) after an
// answer or a pushed quote changed its bars: the bars, how many there
// are and the first one that changed.

#include <cstdint>

#include "chart/kline/KLineBarView.h"
#include "comm/PacketTypes.h"

struct BarsUpdate {
    // A pushed quote that updated the last bar; any other type is a
    // complete or a history data set.
    std::uint16_t type = 0;
    std::int32_t firstChanged = 0;
    KLineBarView bars;
};
