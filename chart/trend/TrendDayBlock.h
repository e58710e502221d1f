#pragma once
// The day an intraday region shows: the day record and the part of the
// live quote record before the snapshot.

#include <cstdint>
#include <cstring>

#include "chart/trend/TrendDayRecord.h"
#include "platform/base/WinTypes.h"

struct TrendDayBlock {
    static constexpr int kQuotePrefixSize = 24;
    static constexpr int kLastVolumeAt = 4;
    static constexpr std::int16_t kNewDayMinutes = 241;

    TrendDayBlock() { day.minuteCount = kNewDayMinutes; }

    std::int32_t PrefixValue(int offset) const {
        std::int32_t value = 0;
        std::memcpy(&value, quotePrefix + offset, sizeof value);
        return value;
    }

    TrendDayRecord day;
    // Bytes 8 to 31 of the live quote record.
    BYTE quotePrefix[kQuotePrefixSize] = {};
};
