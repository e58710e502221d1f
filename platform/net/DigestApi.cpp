/*
 * Hashes the given bytes in one pass through a fresh Sha256Digest.
 */
#include "platform/net/DigestApi.h"

#include "platform/net/Sha256Digest.h"

namespace plat {

std::string Sha256Hex(std::string_view bytes) {
    Sha256Digest digest;
    digest.Add(bytes);
    return digest.FinishHex();
}

}  // namespace plat
