#pragma once
// A request batch's entry in the timed form (the packet-timing switch of
// RequestIndexApi.h): a 16-byte wrapper of type 0x0904 before the packet.
// Whoever answers a batch reads the packet inside.

#include <cstddef>

#include "comm/PacketReader.h"

inline constexpr std::size_t kTimedEntryWrapperSize = 16;

// The packet of a timed entry, else the entry as it is.
PacketReader UnwrapTimedEntry(const PacketReader& entry);
