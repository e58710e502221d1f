#pragma once
// The program-wide request index: a requester takes a fresh index and
// stamps it into byte 2 of each request; an answer whose byte 2 is the
// current index belongs to the latest request (PacketReader::IsCurrent).
// Main thread only.

#include <cstdint>

#include "platform/base/WinTypes.h"

// Adds n to the current request index (wrapping at 256); the new index.
BYTE NextRequestIndex(int n);
BYTE GetCurrentRequestIndex();
// The sequence number of the information pages' requests, which their
// page commands take and their answers carry; wraps at 256.
extern std::uint8_t InfoRequestSequence;
// When nonzero, the request dispatcher's batch entries carry a 16-byte
// timing wrapper. The transport link of the main channel may set it
// (CommConnection::RunLinkCommand).
BYTE& PacketTimingSwitch();
