#pragma once
// Splitting request packets and routing each request by its type to the
// builder that answers it from the local files. A packet whose counts do
// not fit its length is answered by nothing and logged.

#include <cstdint>

#include "comm/PacketTypes.h"
#include "platform/base/WinTypes.h"

// A batch (kPacketBatch): a 16-bit count at offset 16, that many 16-bit
// lengths from offset 18, then the requests back to back.

// Routes a single request, or each request of a batch in order. 1 when the
// packet was taken; 0 (nothing answered) for a batch whose length table
// does not fit the length.
LONG DispatchBatch(DWORD session, const void* packet, std::uint32_t length, DWORD option);
// Answers one request. With option 0 only information requests (class
// 0x0500) and type 0x0A08 are answered. -2 for a request shorter than its
// header and count say, 0 for one filtered out, else 1.
int DispatchRequest(DWORD session, const void* packet, int length, DWORD option);
