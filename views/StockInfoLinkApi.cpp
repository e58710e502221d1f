#include "views/StockInfoLinkApi.h"

#include <cctype>

namespace {

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The characters of the code before its first digit, from the position on.
CString UpToDigit(const CString& code, int from) {
    int end = from;
    while (end < code.GetLength() && !IsDigit(code[end])) ++end;
    return code.Left(end);
}

// A futures contract's prefix (its letters) by the exchange; empty when
// the code has none or the exchange names contracts otherwise.
CString ContractPrefix(const StockCode& code) {
    const CString text = code.GetCode();
    if (text.GetLength() < 2) return CString();
    const bool twoLetters = IsLetter(text[0]) || IsLetter(text[1]);
    switch (code.marketType & 0xFFF0) {
    case 0x4100: return IsLetter(text[0]) ? text.Left(1) : CString();
    case 0x4400:
        if ((code.marketType & 0xF) == 1) return CString();
        [[fallthrough]];
    case 0x4200:
    case 0x4300:
    case 0x4500: return twoLetters ? text.Left(2) : CString();
    case 0x4600: return UpToDigit(text, 2);
    case 0x4610:
    case 0x4620:
    case 0x4630: return UpToDigit(text, 0);
    default: return CString();
    }
}

}  // namespace

CString StockInfoLinkKey(const StockCode& code) {
    if ((code.marketType & 0xF000) == 0x4000) {
        const CString prefix = ContractPrefix(code);
        if (!prefix.IsEmpty()) return prefix;
    }
    return code.GetCode();
}

CString FillStockInfoLink(const CString& link, const CString& text) {
    const int at = link.Find("%s");
    if (at < 0) return link;
    return link.Left(at) + text + link.Mid(at + 2);
}

