#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/net/DigestApi.h"
#include "platform/net/Sha256Digest.h"

namespace nettest {
namespace {

// Bytes fed in uneven pieces digest as the whole, and the digest starts
// over after it is read.
TEST(Sha256DigestTest, PiecesDigestAsTheWholeAndTheDigestStartsOver) {
    const std::string abcDigest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    EXPECT_EQ(plat::Sha256Hex("abc"), abcDigest);
    const std::string bytes(100001, 'x');
    plat::Sha256Digest digest;
    for (std::size_t at = 0; at < bytes.size(); at += 4099) digest.Add(std::string_view(bytes).substr(at, 4099));
    EXPECT_EQ(digest.FinishHex(), plat::Sha256Hex(bytes));
    digest.Add("abc");
    EXPECT_EQ(digest.FinishHex(), abcDigest);
}

}  // namespace
}  // namespace nettest
