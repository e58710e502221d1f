#pragma once
// The order-queue records: one trade and the book at that moment, as the
// 0x0602 (stocks), 0x0607 (Hong Kong) and 0x0608 (futures) answers carry
// them from offset 28; the sample server writes them.

#include <cstdint>

#include "platform/base/WinTypes.h"

#pragma pack(push, 1)
struct OrderLevelData {
    std::int32_t price;
    std::uint32_t volume;
};

struct BuySellOrderData {
    std::int16_t minute;
    // Only the first record's counts: the lot size of the volumes.
    std::uint16_t lotSize;
    std::uint32_t volume;  // cumulative
    std::int32_t price;
    std::int32_t reserved;
    OrderLevelData bids[5];
    OrderLevelData asks[5];
};

struct HKBuySellOrderData {
    std::int16_t minute;
    std::uint16_t lotSize;
    std::uint32_t volume;  // cumulative
    std::int32_t price;
    std::int32_t reserved;
    std::int32_t bestBid;
    std::int32_t bestAsk;
    std::uint32_t bidVolumes[5];
    std::uint32_t askVolumes[5];
    BYTE reserved2[20];
};

struct FuturesBuySellOrderData {
    std::int16_t minute;
    std::uint32_t volume;  // cumulative
    std::int32_t price;
    BYTE reserved[8];
    std::int32_t openInterest;
    std::int32_t bidPrice;
    std::uint32_t bidVolume;
    std::int32_t askPrice;
    std::uint32_t askVolume;
    std::int32_t referenceOpenInterest;
    std::int32_t counts[4];
};
#pragma pack(pop)

static_assert(sizeof(BuySellOrderData) == 96);
static_assert(sizeof(HKBuySellOrderData) == 84);
static_assert(sizeof(FuturesBuySellOrderData) == 58);
