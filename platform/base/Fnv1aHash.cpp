/*
 * Folds bytes in order into one running value, so text split over several calls hashes as if
 * joined.
 */
#include "platform/base/Fnv1aHash.h"

namespace plat {

void Fnv1aHash::AddBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) AddByte(bytes[i]);
}

// Empty text gives kOffsetBasis, not 0.
std::uint64_t Fnv1aHash::Of(std::string_view text) {
    Fnv1aHash hash;
    hash.AddText(text);
    return hash.Value();
}

}  // namespace plat
