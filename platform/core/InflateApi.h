#pragma once
// zlib streams inflated in one call, as zlib's uncompress does.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The bytes of the zlib stream when it inflates to exactly size bytes;
// nothing when it is damaged or inflates to another length. The bytes are
// taken as they come out, so a size the stream cannot fill (more than
// deflate's 1032 bytes a packed byte) costs no memory.
std::optional<std::string> InflateExact(std::string_view stream, std::size_t size);

}  // namespace plat
