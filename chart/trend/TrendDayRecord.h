#pragma once
// The day of an intraday chart as the day answers carry it (and as the
// history window asks for it): its date, the previous close, the quote
// snapshot of its close and its minute count.

#include <cstdint>
#include <cstring>

#include "platform/base/WinTypes.h"

#pragma pack(push, 1)

struct TrendDayRecord {
    static constexpr int kSnapshotSize = 112;
    // Offsets of the snapshot's values the region reads.
    static constexpr int kReferencePriceAt = 0;
    static constexpr int kHighMarkAt = 4;
    static constexpr int kLowMarkAt = 8;
    static constexpr int kLastPriceAt = 12;
    static constexpr int kVolumeAt = 16;
    static constexpr int kValueAt = 20;
    static constexpr int kSettlementAt = 40;

    // YYYYMMDD; below 0 it counts trading days back from the market's date.
    std::int32_t date = 0;
    std::int32_t previousClose = 0;
    BYTE snapshot[kSnapshotSize] = {};
    std::int16_t minuteCount = 0;
    BYTE unused[2] = {};

    std::int32_t SnapshotValue(int offset) const {
        std::int32_t value = 0;
        std::memcpy(&value, snapshot + offset, sizeof value);
        return value;
    }
};

#pragma pack(pop)

static_assert(sizeof(TrendDayRecord) == 124);
