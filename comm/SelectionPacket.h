#pragma once
// The server-side selection (0x0408), as the dialog asks and the sample
// server answers: the condition's name in the request; in the answer the
// length of the block of hit codes, the block's head, then the codes.

#include <cstddef>
#include <cstdint>

namespace selectionpacket {

// The request: the header counts kUnits; the name (kNameBytes, zero
// padded) at kNameAt; kRequestSize bytes in all.
inline constexpr std::int16_t kUnits = 64;
inline constexpr std::size_t kRequestSize = 64;
inline constexpr std::size_t kNameAt = 24;
inline constexpr std::size_t kNameBytes = 32;
inline constexpr std::size_t kBlockLengthAt = 48;
inline constexpr std::uint32_t kBlockHead = 4;
inline constexpr std::size_t kCodesAt = kBlockLengthAt + sizeof(std::uint32_t) + kBlockHead;

}  // namespace selectionpacket
