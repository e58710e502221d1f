/*
 * Precomputes from one code the mask, case bits and expected value that let Matches test another
 * code with a single 64-bit compare.
 */
#include "comm/StockCodeMatch.h"

#include <bit>

static_assert(std::endian::native == std::endian::little);

namespace {

constexpr std::uint64_t kCaseBit = 0x20;
constexpr int kTextAt = sizeof(WORD);

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

StockCodeMatch::StockCodeMatch(const StockCode& code) : m_code(&code), m_plain(true), m_fold(0) {
    int length = 0;
    for (; length < StockCode::kCodeLength && code.code[length] != '\0'; ++length) {
        const char c = code.code[length];
        if ((c & 0x80) != 0) m_plain = false;
        if (IsAsciiLetter(c)) m_fold |= kCaseBit << (8 * (kTextAt + length));
    }
    // The ending zero is compared too, unless the text fills the six bytes.
    const int compared = kTextAt + length + (length < StockCode::kCodeLength ? 1 : 0);
    // Shifting a 64-bit one by 64 is undefined, so a text of six characters takes the all-ones
    // mask; "600" compares 2 + 3 + 1 = 6 bytes.
    m_mask = compared >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * compared)) - 1;
    m_value = (StockCodeKey(code) | m_fold) & m_mask;
}
