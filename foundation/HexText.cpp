/*
 * Turns hexadecimal digits into bytes in one pass over the text, without reporting malformed
 * input.
 */
#include "foundation/HexText.h"

namespace {

int HexTextDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

}  // namespace

std::string DecodeHexText(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 2 + 1);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexTextDigitValue(text[i]);
        // "4A7" gives 0x4A and then 0x07, as a lone last digit is not shifted.
        bytes.push_back(static_cast<char>(i + 1 < text.size() ? high * 16 + HexTextDigitValue(text[i + 1]) : high));
    }
    return bytes;
}
