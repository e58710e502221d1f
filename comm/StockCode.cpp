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
// compared in place, only a code with double-byte characters goes through
// the strings' case folding, which leaves their trailing bytes alone.
bool IsSameStockCode(const StockCode& a, const StockCode& b) {
    if (a.marketType != b.marketType) return false;
    const std::string_view x = a.CodeView();
    const std::string_view y = b.CodeView();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (((x[i] | y[i]) & 0x80) != 0) return a.GetCode().CompareNoCase(b.GetCode()) == 0;
        if (LowerAscii(x[i]) != LowerAscii(y[i])) return false;
    }
    return true;
}
