#pragma once
// The payload rule of request packets: a 20-byte header (16-bit type at
// offset 0, 16-bit count at offset 16) and the payload after it.

#include <cstdint>
#include <cstring>

#include "comm/PacketReader.h"
#include "platform/base/WinTypes.h"

// Whether the request has the type (when type is not 0) and a payload of
// at least minimum bytes: a positive count counts 8-byte entries, a
// negative one gives the byte length, 0 always passes. The packet length
// itself is checked before a request is routed.
inline BOOL HasPayload(const void* request, int minimum, WORD type) {
    if (request == nullptr) return FALSE;
    WORD requestType = 0;
    std::int16_t count = 0;
    std::memcpy(&requestType, request, sizeof requestType);
    std::memcpy(&count, static_cast<const BYTE*>(request) + 16, sizeof count);
    if (type != 0 && requestType != type) return FALSE;
    if (count == 0) return TRUE;
    return (count > 0 ? count * 8 : -count) >= minimum;
}
