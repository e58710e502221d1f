#pragma once
// One trade of the tick answers and pushes (24 bytes): the trading minute,
// a flag byte (futures: the trade kind), the second within the minute, the
// price, the volume (cumulative in most tick lists), bid and ask, and an
// extra value (trades so far, open interest, or a Hong Kong trade-type
// character).

#include <cstddef>
#include <cstdint>

#include "platform/base/WinTypes.h"

class PacketReader;

struct TickRecord {
    static constexpr std::size_t kSize = 24;

    WORD minuteIndex = 0;
    BYTE flag = 0;
    BYTE second = 0;
    std::int32_t price = 0;
    std::uint32_t volume = 0;
    std::int32_t bid = 0;
    std::int32_t ask = 0;
    std::uint32_t extra = 0;

    // The tick at offset; what lies beyond the packet reads as 0.
    static TickRecord Read(const PacketReader& packet, std::size_t offset);
};
