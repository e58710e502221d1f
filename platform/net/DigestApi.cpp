#include "platform/net/DigestApi.h"

#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/sys/FileSystem.h"

namespace plat {
namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

DigestContext StartSha256() {
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) context.reset();
    return context;
}

std::string FinishHex(EVP_MD_CTX* context) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest, &length) != 1) return {};
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
    DigestContext context = StartSha256();
    if (!context || EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1) return {};
    return FinishHex(context.get());
}

std::optional<std::string> FileSha256Hex(std::string_view programPath) {
    const std::filesystem::path host = HostPathOrFail(programPath);
    std::ifstream file(host, std::ios::binary);
    DigestContext context = StartSha256();
    if (host.empty() || !file || !context) return std::nullopt;
    std::vector<char> piece(1 << 20);
    while (file) {
        file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        if (EVP_DigestUpdate(context.get(), piece.data(), static_cast<std::size_t>(file.gcount())) != 1) {
            return std::nullopt;
        }
    }
    if (file.bad()) return std::nullopt;
    return FinishHex(context.get());
}

}  // namespace plat
