#pragma once
// The server-side selection (0x0408), as the dialog asks and the sample
// server answers: the condition's name in the request; in the answer the
// length of the block of hit codes, the block's head, then the codes.

#include <cstddef>
#include <cstdint>

namespace selectionpacket {

inline constexpr std::size_t kNameAt = 24;
inline constexpr std::size_t kNameBytes = 32;
inline constexpr std::size_t kBlockLengthAt = 48;
inline constexpr std::uint32_t kBlockHead = 4;
inline constexpr std::size_t kCodesAt = kBlockLengthAt + sizeof(std::uint32_t) + kBlockHead;

}  // namespace selectionpacket
