#include "platform/net/Sha256Digest.h"

#include <openssl/evp.h>

#include <cstdio>

namespace plat {

void Sha256Digest::Free::operator()(evp_md_ctx_st* context) const { EVP_MD_CTX_free(context); }

Sha256Digest::Sha256Digest() : context_(EVP_MD_CTX_new()) { Start(); }

Sha256Digest::~Sha256Digest() = default;

void Sha256Digest::Start() {
    failed_ = !context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1;
}

void Sha256Digest::Add(std::string_view bytes) {
    if (!failed_ && EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) != 1) failed_ = true;
}

std::string Sha256Digest::FinishHex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const bool finished = !failed_ && EVP_DigestFinal_ex(context_.get(), digest, &length) == 1;
    Start();
    if (!finished) return {};
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

}  // namespace plat
