#pragma once
// The packet that forwards one download answer, exactly as the source
// server sent it (still compressed when it came so), to a target quote
// server: type 0x0406 at 0, the target's password at 4, the kind of the
// running download at 18, the answer from 20, then 8 zero bytes; all other
// bytes zero.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

struct RelayPacket {
    static constexpr std::size_t kAnswerOffset = 20;
    static constexpr std::size_t kTrailerBytes = 8;

    static std::string Build(std::string_view answer, std::int32_t password, WORD kind);
    // Puts another target's password into a built packet, so one packet
    // serves every target.
    static void SetPassword(std::string& packet, std::int32_t password);
};
