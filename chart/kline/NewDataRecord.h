#pragma once
// What a region hands each of its figures after an answer or a pushed
// quote: the bars (not owned by the figure), how many there are and the
// first one that changed.

#include <cstdint>

#include "comm/PacketTypes.h"

struct KLineRecord;

struct NewDataRecord {
    // A pushed quote that updated the last bar; any other type is a
    // complete or a history data set.

    std::uint16_t type = 0;
    std::int32_t count = 0;
    std::int32_t firstChanged = 0;
    const KLineRecord* bars = nullptr;
};
