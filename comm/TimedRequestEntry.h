#pragma once
// A request batch's entry in the timed form (the packet-timing switch of
// RequestIndexApi.h): a 16-byte wrapper of type 0x0904 before the packet.
// Whoever answers a batch reads the packet inside.

#include <cstddef>
#include <cstdint>

#include "comm/PacketReader.h"

// The wrapper: its type, the wrapped packet's length and the tick count
// when it was sent.
struct TimedEntryWrapper {
    WORD type = 0;
    std::uint16_t unused1 = 0;
    std::uint32_t length = 0;
    std::uint32_t sentTicks = 0;
    std::uint32_t unused2 = 0;
};
static_assert(sizeof(TimedEntryWrapper) == 16);

inline constexpr std::size_t kTimedEntryWrapperSize = sizeof(TimedEntryWrapper);

// The packet of a timed entry, else the entry as it is.
PacketReader UnwrapTimedEntry(const PacketReader& entry);
