#pragma once
// Compressed answers (type 0x8001): the compressed size at 4, the size of
// the answer packet at 8 and its zlib stream from 12.

#include <cstddef>
#include <optional>
#include <string>

#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "platform/base/WinTypes.h"

// No answer inflates to more than this.
inline constexpr std::size_t kMaxInflatedAnswer = std::size_t{64} << 20;

// The answer packet a compressed answer of length bytes holds; nothing
// when a size is not positive, the stream lies past the bytes received,
// the packet would exceed kMaxInflatedAnswer or the stream does not
// inflate to exactly its size.
std::optional<std::string> UncompressAnswer(const BYTE* packet, LONG length);

// The answer the server meant: a compressed answer inflated into storage,
// nothing when it does not inflate; any other answer itself.
std::optional<PacketReader> InflatedAnswer(const PacketReader& answer, std::string& storage);
