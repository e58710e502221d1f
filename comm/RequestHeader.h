#pragma once
// The 20-byte header every request and answer packet starts with, read
// with PacketReader::Header and written by PacketWriter. An answer copies
// its request's type, index, key and code (disk/offline AnswerTo).
// Many answers put a 32-bit count over the count and option fields
// (kWideCountAt), and a batch's packet lengths start at the option
// (kBatchLengthsAt).

#include <cstddef>
#include <cstdint>

#include "comm/StockCode.h"
#include "platform/base/WinTypes.h"

struct RequestHeader {
    WORD type = 0;
    // The request's sequence number (RequestIndexApi.h).
    BYTE requestIndex = 0;
    // The server kind shifted left by 2; the lower two bits are the sender's.
    BYTE route = 0;
    // The requesting window, or a sequence number.
    DWORD key = 0;
    // The private identifier: the stock the packet is about.
    StockCode code;
    // Entries of the request; for a batch, its packets.
    std::int16_t count = 0;
    std::int16_t option = 0;
};
static_assert(sizeof(RequestHeader) == 20 && offsetof(RequestHeader, key) == 4 &&
              offsetof(RequestHeader, code) == 8 && offsetof(RequestHeader, count) == 16 &&
              offsetof(RequestHeader, option) == 18);

inline constexpr int kRequestHeaderSize = sizeof(RequestHeader);
// Where a packet's own part starts.
inline constexpr std::size_t kPayloadAt = sizeof(RequestHeader);
// An answer whose own part starts after the code, over count and option.
inline constexpr std::size_t kAfterCodeAt = offsetof(RequestHeader, count);
// A 32-bit count over the count and option fields.
inline constexpr std::size_t kWideCountAt = offsetof(RequestHeader, count);
// Many requests count their own part in units of 8 bytes (a stock's code).
inline constexpr std::size_t kRequestUnitSize = 8;
// A batch (kPacketBatch): its count of packets in the header's count, their
// 16-bit lengths from the option field on, then the packets back to back.
inline constexpr std::size_t kBatchLengthsAt = offsetof(RequestHeader, option);
