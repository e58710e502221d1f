#pragma once
// The server-file packets: a request for a file the server keeps (the
// local copy's last update, the file's name, an option) and the answer
// that brings a file after the same head (its name, its length, its
// bytes); and the plug-in version request (kPacketExternFile) the frame
// sends for each external library (a value, the library's version, its
// file name).

#include <cstddef>
#include <cstdint>

#include "comm/RequestHeader.h"

namespace serverfilelayout {

inline constexpr std::size_t kStampAt = kPayloadAt;
inline constexpr std::size_t kNameAt = kStampAt + sizeof(std::int32_t);
inline constexpr std::size_t kNameSize = 256;
inline constexpr std::size_t kOptionAt = kNameAt + kNameSize;
inline constexpr std::size_t kLengthAt = kOptionAt;
inline constexpr std::size_t kDataAt = kLengthAt + sizeof(std::int32_t);
// A file request ends after its option; a data file's request and the
// account notice request after the stamp and a word not read.
inline constexpr std::size_t kRequestSize = kOptionAt + sizeof(std::int32_t);
inline constexpr std::size_t kStampRequestSize = kStampAt + 2 * sizeof(std::int32_t);
// The answer's first bytes an external program's split container keeps
// as its head.
inline constexpr std::size_t kContainerHeadSize = 285;

inline constexpr std::size_t kPluginVersionAt = kPayloadAt + 2 * sizeof(std::uint16_t);
inline constexpr std::size_t kPluginNameAt = 36;
inline constexpr std::int16_t kPluginPayloadSize = static_cast<std::int16_t>(kPluginNameAt + kNameSize - kPayloadAt);

}  // namespace serverfilelayout
