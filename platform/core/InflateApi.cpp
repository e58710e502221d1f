#include "platform/core/InflateApi.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace plat {
namespace {

// The most a deflate stream unpacks to per packed byte.
constexpr std::size_t kMostBytesPerPackedByte = 1032;
// The room given first, doubled as the stream fills it, up to what one
// call of inflate takes.
constexpr std::size_t kFirstRoom = 64 * 1024;
constexpr uInt kMostRoom = std::numeric_limits<uInt>::max();

}  // namespace

std::optional<std::string> InflateExact(std::string_view stream, std::size_t size) {
    if (size / kMostBytesPerPackedByte > stream.size()) return std::nullopt;
    z_stream inflater{};
    if (inflateInit(&inflater) != Z_OK) return std::nullopt;
    inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    inflater.avail_in = static_cast<uInt>(stream.size());
    // One byte more than size shows a stream that runs past it.
    const std::size_t most = size + 1;
    std::string bytes;
    int result = Z_OK;
    while (result == Z_OK && bytes.size() < most) {
        const std::size_t done = bytes.size();
        const std::size_t room = std::min({most - done, std::max(kFirstRoom, done), std::size_t{kMostRoom}});
        bytes.resize(done + room);
        inflater.next_out = reinterpret_cast<Bytef*>(bytes.data() + done);
        inflater.avail_out = static_cast<uInt>(room);
        result = inflate(&inflater, Z_NO_FLUSH);
        bytes.resize(done + room - inflater.avail_out);
        // The stream ran out before its end.
        if (result == Z_OK && inflater.avail_out != 0) break;
    }
    inflateEnd(&inflater);
    if (result != Z_STREAM_END || bytes.size() != size) return std::nullopt;
    return bytes;
}

}  // namespace plat
