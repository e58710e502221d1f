#include "platform/core/InflateApi.h"

#include <zlib.h>

namespace plat {

std::optional<std::string> InflateExact(std::string_view stream, std::size_t size) {
    std::string bytes(size, '\0');
    uLongf inflated = static_cast<uLongf>(size);
    const int result = uncompress(reinterpret_cast<Bytef*>(bytes.data()), &inflated,
                                  reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size()));
    if (result != Z_OK || inflated != size) return std::nullopt;
    return bytes;
}

}  // namespace plat
