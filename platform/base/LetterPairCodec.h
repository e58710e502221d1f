#pragma once
// The "two characters per byte" text form of binary records kept in INI
// values: each byte, taken as signed, becomes 'A' + (b rem 16) followed by
// 'A' + (b / 16), both truncated toward zero. One decoder reads this form
// and the plain form 'A' + low half, 'A' + high half alike, because
// ('A' * 17 - 0x51) is 0 modulo 256.

#include <cstddef>
#include <string>
#include <string_view>

// The letter-pair text of a block (empty for length 0).
std::string EncodeLetterPairText(const void* bytes, std::size_t length);
// The plain form of the same: each byte as 'A' + low half, 'A' + high half.
std::string EncodePlainLetterPairText(const void* bytes, std::size_t length);
// The record text: the block preceded by the 0xFEFEFEFE record prefix.
std::string EncodeStructText(const void* bytes, std::size_t length);
// Decodes pairs into out while a pair starts inside the text, its first
// character is not NUL and fewer than outSize bytes are written; then
// writes a terminating 0, so out must hold outSize + 1 bytes. Returns the
// number of bytes decoded; nothing is written when an argument is missing
// or outSize is not positive.
int DecodeLetterPairText(const char* text, int textLength, void* out, int outSize);
// Decodes a whole text (stopping at a NUL in a pair's first place).
std::string DecodeLetterPairText(std::string_view text);

inline constexpr unsigned char kStructTextPrefix[4] = {0xFE, 0xFE, 0xFE, 0xFE};
