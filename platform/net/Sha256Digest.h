#pragma once
// A SHA-256 digest taken over bytes fed in pieces, so a body can be
// checked as it arrives instead of being read again.

#include <memory>
#include <string>
#include <string_view>

typedef struct _GChecksum GChecksum;

namespace plat {

class Sha256Digest {
public:
    Sha256Digest();
    ~Sha256Digest();
    Sha256Digest(const Sha256Digest&) = delete;
    Sha256Digest& operator=(const Sha256Digest&) = delete;

    void Add(std::string_view bytes);
    // The digest of every byte added, as lower-case hexadecimal; empty when
    // the digest could not be taken. Starts over for the next bytes.
    std::string FinishHex();

private:
    struct Free {
        void operator()(GChecksum* checksum) const;
    };
    std::unique_ptr<GChecksum, Free> checksum_;
};

}  // namespace plat
