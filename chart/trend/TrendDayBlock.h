#pragma once
// The day an intraday region shows: the day record and the part of the
// live quote record before the snapshot.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "comm/PacketLayouts.h"
#include "platform/base/WinTypes.h"

struct TrendDayBlock {
    static constexpr int kQuotePrefixSize = sizeof(QuoteHeadValues);
    static constexpr int kLastVolumeAt = offsetof(QuoteHeadValues, lastVolume);
    static constexpr std::int16_t kNewDayMinutes = 241;

    TrendDayBlock() { day.minuteCount = kNewDayMinutes; }

    std::int32_t PrefixValue(int offset) const {
        std::int32_t value = 0;
        std::memcpy(&value, quotePrefix + offset, sizeof value);
        return value;
    }

    TrendDayRecord day;
    // The live quote record's head values.
    BYTE quotePrefix[kQuotePrefixSize] = {};
};
