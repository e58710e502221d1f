#pragma once
// The 8-byte name of a security, the same bytes in memory, in packets and
// in files: the market type and up to six code characters, left-aligned
// and zero-padded. Two codes are equal when all eight bytes are.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "comm/FixedText.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CStockInfo;

struct StockCode {
    static constexpr int kCodeLength = 6;

    WORD marketType = 0;
    char code[kCodeLength] = {};

    // The characters up to the first zero byte.
    std::string_view CodeView() const {
        return FixedTextView(code, kCodeLength);
    }
    CString GetCode() const { return CString(CodeView()); }
    // Copies at most six bytes of the text and zero-fills the rest.
    void SetCode(std::string_view text) { CopyFixedText(code, kCodeLength, text); }
    void Clear() { *this = StockCode(); }
    // Takes the code of the record the pointer points to; clears the code
    // when there is no record.
    void Assign(const CStockInfo* const* record);

    friend bool operator==(const StockCode& a, const StockCode& b) {
        return std::memcmp(&a, &b, sizeof(StockCode)) == 0;
    }
};
static_assert(sizeof(StockCode) == 8, "a stock code is eight bytes");

// The eight bytes as one number, a key for hash tables.
inline std::uint64_t StockCodeKey(const StockCode& code) {
    std::uint64_t key = 0;
    std::memcpy(&key, &code, sizeof key);
    return key;
}

// An order of codes by their eight bytes, for sorted lists and maps: equal
// code texts of two markets are two codes.
struct StockCodeLess {
    bool operator()(const StockCode& a, const StockCode& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

// The same market type and the same code text, case aside.
bool IsSameStockCode(const StockCode& a, const StockCode& b);
