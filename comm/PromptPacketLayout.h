#pragma once
// The information prompt the server pushes (kPacketInfoPrompt): the
// header, whose count and option hold the item's index, then the item's
// path, its title, its information id and the user it is addressed to; the
// prompt window keeps the whole packet as its record.

#include <cstddef>
#include <cstdint>

#include "comm/RequestHeader.h"

namespace promptlayout {

inline constexpr std::size_t kSize = 340;
inline constexpr std::size_t kItemIndexAt = kWideCountAt;
inline constexpr std::size_t kPathAt = kPayloadAt;
inline constexpr std::size_t kPathSize = 75;
inline constexpr std::size_t kTitleAt = kPathAt + kPathSize;
inline constexpr std::size_t kTitleSize = 64;
inline constexpr std::size_t kInfoIdAt = 283;
inline constexpr std::size_t kAddresseeAt = 315;
// The path field ends in the item's date and time (YYYYMMDD, HHMMSS).
inline constexpr std::size_t kPathTextSize = 67;
inline constexpr std::size_t kDateAt = kPathAt + kPathTextSize;
inline constexpr std::size_t kTimeAt = kDateAt + sizeof(std::int32_t);
static_assert(kTimeAt + sizeof(std::int32_t) == kTitleAt);

}  // namespace promptlayout
