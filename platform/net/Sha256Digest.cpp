#include "platform/net/Sha256Digest.h"

// GLib's, which the program loads anyway, rather than a crypto library
// loaded for this alone.
#include <glib.h>

namespace plat {

void Sha256Digest::Free::operator()(GChecksum* checksum) const { g_checksum_free(checksum); }

Sha256Digest::Sha256Digest() : checksum_(g_checksum_new(G_CHECKSUM_SHA256)) {}

Sha256Digest::~Sha256Digest() = default;

void Sha256Digest::Add(std::string_view bytes) {
    // GLib takes a signed length: large pieces go in parts.
    constexpr std::size_t kPiece = 1 << 30;
    for (std::size_t at = 0; checksum_ && at < bytes.size(); at += kPiece) {
        const std::string_view piece = bytes.substr(at, kPiece);
        g_checksum_update(checksum_.get(), reinterpret_cast<const guchar*>(piece.data()),
                          static_cast<gssize>(piece.size()));
    }
}

std::string Sha256Digest::FinishHex() {
    if (!checksum_) return {};
    std::string hex = g_checksum_get_string(checksum_.get());
    g_checksum_reset(checksum_.get());
    return hex;
}

}  // namespace plat
