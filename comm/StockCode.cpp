#include "comm/StockCode.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "comm/CStockInfo.h"

void StockCode::Assign(const CStockInfo* const* record) {
    if (record != nullptr && *record != nullptr) {
        *this = (*record)->code;
    } else {
        Clear();
    }
}

namespace {

constexpr std::uint64_t kEveryHighBit = 0x8080808080808080;
constexpr std::uint64_t kEveryLowBit = 0x0101010101010101;
// The market type comes first in a code's word, and its text's first
// byte is the lowest of the rest.
static_assert(std::endian::native == std::endian::little);

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The six bytes of the text, read with the market type in one load (a
// narrower copy is put together on the stack, and its read waits).
std::uint64_t CodeBytes(const StockCode& code) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, &code, sizeof code);
    return bytes >> 8 * sizeof code.marketType;
}

// Byte by byte up to the zero byte that ends them; only a code with
// double-byte characters goes through the strings' case folding, which
// leaves their trailing bytes alone.
bool SameCodeText(const StockCode& a, const StockCode& b) {
    bool doubleByte = false;
    for (std::size_t i = 0; i < StockCode::kCodeLength; ++i) {
        const char x = a.code[i];
        const char y = b.code[i];
        if (x == y) {
            if (x == '\0') return true;
            doubleByte = doubleByte || (x & 0x80) != 0;
            continue;
        }
        if (doubleByte || ((x | y) & 0x80) != 0) return a.GetCode().CompareNoCase(b.GetCode()) == 0;
        if (x == '\0' || y == '\0' || LowerAscii(x) != LowerAscii(y)) return false;
    }
    return true;
}

}  // namespace

// Record walks compare every code of a packet, most of them with another
// code of the market that differs in a digit: the six bytes are compared
// at once, and codes that differ after a run of plain characters in a
// plain character other than by case differ without the byte walk.
bool IsSameStockCode(const StockCode& a, const StockCode& b) {
    if (a.marketType != b.marketType) return false;
    const std::uint64_t x = CodeBytes(a);
    const std::uint64_t y = CodeBytes(b);
    if (x == y) return true;
    const int at = std::countr_zero(x ^ y) / 8;
    // The bytes before the first difference, equal in both, with every
    // other byte set: a zero byte among them ended both codes.
    const std::uint64_t before = (std::uint64_t{1} << (8 * at)) - 1;
    const std::uint64_t filled = (x & before) | ~before;
    const bool plain = (x & before & kEveryHighBit) == 0;
    const bool ended = ((filled - kEveryLowBit) & ~filled & kEveryHighBit) != 0;
    const char p = a.code[at];
    const char q = b.code[at];
    if (plain && !ended && p != '\0' && q != '\0' && ((p | q) & 0x80) == 0 && LowerAscii(p) != LowerAscii(q)) {
        return false;
    }
    return SameCodeText(a, b);
}
