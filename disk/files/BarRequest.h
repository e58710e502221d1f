#pragma once
// A history request: the bar kinds and the 24-byte payload of request
// types 0x0400-0x04FF, read from offset 20 of the request packet.

#include <cstddef>
#include <cstdint>

#include "comm/StockCode.h"
#include "platform/base/WinTypes.h"

// Bar kinds: the base unit of a file's bars.
inline constexpr WORD kBarKindDay = 0x0010;
inline constexpr WORD kBarKindFiveMinutes = 0x0030;
inline constexpr WORD kBarKindMinute = 0x00C0;
inline constexpr WORD kBarKindSecond = 0x00E0;

struct BarRequestSpec {
    // Days per bar (day kind), 5-minute units (0x0030) or minutes (0x00C0).
    std::int16_t period;
    // The most recent bars to leave out.
    WORD leaveOut;
    BYTE unused1[4];
    WORD wanted;
    WORD kind;
    StockCode code;
    BYTE unused2[4];
};
static_assert(sizeof(BarRequestSpec) == 24, "the payload of a history request");
static_assert(offsetof(BarRequestSpec, wanted) == 8 && offsetof(BarRequestSpec, code) == 12);
