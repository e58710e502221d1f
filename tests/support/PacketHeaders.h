#pragma once
// The header of a test's or benchmark's packet: its type and count, the
// other fields zero.

#include <cstdint>

#include "comm/RequestHeader.h"

namespace testsupport {

inline RequestHeader HeaderOf(WORD type, std::int16_t count = 0) {
    RequestHeader header;
    header.type = type;
    header.count = count;
    return header;
}

}  // namespace testsupport
