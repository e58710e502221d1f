/*
 * Turns binary blocks into two-character-per-byte text and back. The encoders share one loop and
 * differ only in how a byte is split into its pair, and the record form encodes a copy of the
 * block behind its prefix. Both decoders rebuild each byte through DecodePair; neither checks that
 * characters are in range.
 */
#include "platform/base/LetterPairCodec.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

// The sum is cut to 8 bits, which makes signed pairs work: 0xFE is encoded as "?A", and 0x41 * 16
// + 0x3F - 0x51 = 0x3FE, which leaves 0xFE.
unsigned char DecodePair(char first, char second) {
    return static_cast<unsigned char>(static_cast<unsigned char>(second) * 16 +
                                      static_cast<unsigned char>(first) - 0x51);
}

// Two characters a byte, as pairOf(byte) gives them.
template <class PairOf>
std::string EncodePairs(const void* bytes, std::size_t length, PairOf pairOf) {
    std::string text;
    if (bytes == nullptr) return text;
    text.reserve(length * 2);
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < length; ++i) {
        const auto [first, second] = pairOf(p[i]);
        text += static_cast<char>(first);
        text += static_cast<char>(second);
    }
    return text;
}

}  // namespace

std::string EncodeLetterPairText(const void* bytes, std::size_t length) {
    return EncodePairs(bytes, length, [](unsigned char byte) {
        const auto value = static_cast<signed char>(byte);
        // For 0xFE, value is -2: remainder -2 gives '?' and quotient 0 gives 'A'. Characters run
        // from '2' to 'P', so no pair holds the NUL that stops decoding.
        return std::pair{'A' + value % 16, 'A' + value / 16};
    });
}

std::string EncodePlainLetterPairText(const void* bytes, std::size_t length) {
    return EncodePairs(bytes, length, [](unsigned char byte) { return std::pair{'A' + (byte & 15), 'A' + (byte >> 4)}; });
}

std::string EncodeStructText(const void* bytes, std::size_t length) {
    std::vector<unsigned char> block(length + sizeof kStructTextPrefix, 0);
    std::memcpy(block.data(), kStructTextPrefix, sizeof kStructTextPrefix);
    // With null bytes the block stays zero-filled, so the text still has 2 * (length + 4)
    // characters.
    if (bytes != nullptr && length != 0) {
        std::memcpy(block.data() + sizeof kStructTextPrefix, bytes, length);
    }
    return EncodeLetterPairText(block.data(), block.size());
}

int DecodeLetterPairText(const char* text, int textLength, void* out, int outSize) {
    if (text == nullptr || out == nullptr || outSize <= 0) return 0;
    auto* dest = static_cast<unsigned char*>(out);
    int k = 0;
    while (2 * k < textLength && text[2 * k] != '\0' && k < outSize) {
        // A text of odd length ends in half a pair; its high half reads as NUL.
        char second = 2 * k + 1 < textLength ? text[2 * k + 1] : '\0';
        dest[k] = DecodePair(text[2 * k], second);
        ++k;
    }
    dest[k] = 0;
    return k;
}

std::string DecodeLetterPairText(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size() && text[i] != '\0'; i += 2) {
        char second = i + 1 < text.size() ? text[i + 1] : '\0';
        bytes += static_cast<char>(DecodePair(text[i], second));
    }
    return bytes;
}
