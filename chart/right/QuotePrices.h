#pragma once
// The first 24 bytes of every market's quote body: open, high, low and
// last price, the total volume and the amount.

#include <cstddef>
#include <cstdint>

#include "comm/PacketLayouts.h"

class PacketReader;

struct QuotePrices {
    std::int32_t open = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t last = 0;
    std::uint32_t totalVolume = 0;
    float amount = 0;

    // The body at bodyAt; what lies beyond the packet reads as 0.
    void ReadPrices(const PacketReader& packet, std::size_t bodyAt);
    // The quote's head values at valuesAt, the same way.
    static QuoteHeadValues ReadHeadValues(const PacketReader& packet, std::size_t valuesAt);
};
