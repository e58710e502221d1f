#include "comm/StockCode.h"

#include "comm/CStockInfo.h"

void StockCode::Assign(const CStockInfo* const* record) {
    if (record != nullptr && *record != nullptr) {
        *this = (*record)->code;
    } else {
        Clear();
    }
}

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Record walks compare every code of a packet: plain ASCII codes are
// compared in place, byte by byte up to the zero byte that ends them;
// only a code with double-byte characters goes through the strings' case
// folding, which leaves their trailing bytes alone.
bool IsSameStockCode(const StockCode& a, const StockCode& b) {
    if (a.marketType != b.marketType) return false;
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
