#pragma once
// The day's figures (0x0606) the value panel asks for, beside the price
// limits (PriceLimitRecord). Read and written through memcpy only.

#include <cstdint>

#include "platform/base/WinTypes.h"

#pragma pack(push, 1)
struct StockValueAnswer {
    BYTE header[16];
    // Trading-minute offset of the figures, 0-based; 0 or less: not given.
    std::int32_t minute;
    std::uint32_t totalVolume;
    float totalAmount;
    std::int32_t lastPrice;
    std::uint32_t trades;
    std::int32_t average10;
    std::int32_t average20;
    std::int32_t average50;
    std::int32_t monthHigh;
    std::int32_t monthLow;
    std::int32_t yearHigh;
    std::int32_t yearLow;
    BYTE reserved[4];
};
#pragma pack(pop)

static_assert(sizeof(StockValueAnswer) == 68);
