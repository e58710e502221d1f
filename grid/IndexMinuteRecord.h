#pragma once
// One row of the index minute list: an index point of the day with its
// volume and turnover since the row before.

#include <cstdint>

#pragma pack(push, 1)
struct IndexMinuteRecord {
    std::int32_t value;
    std::uint32_t volume;  // cumulative
    float amount;          // cumulative
    std::uint16_t rising;
    std::uint16_t falling;
    std::uint16_t minute;
    std::uint32_t rowVolume;
    float rowAmount;
};
#pragma pack(pop)

static_assert(sizeof(IndexMinuteRecord) == 26);
