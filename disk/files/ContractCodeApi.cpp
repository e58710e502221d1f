/*
 * Classifies contract code characters by ASCII range and drops year digits by copying the kept
 * characters into a cleared code.
 */
#include "disk/files/ContractCodeApi.h"

#include <string_view>

namespace {

bool IsCodeDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsCodeLetter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

int CountCodeNonLetters(const StockCode& code) {
    int count = 0;
    for (const char c : code.code) count += IsCodeLetter(c) ? 0 : 1;
    return count;
}

bool StripContractYear(const StockCode& in, StockCode& out, int keep) {
    const std::string_view text = in.CodeView();
    if (text.size() < 2) return false;
    StockCode made = in;
    made.SetCode("");
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // With keep 0, "CU2409" becomes "CU09"; with keep 3 it becomes "CU209".
        const bool kept = (keep > 0 && i < static_cast<std::size_t>(keep)) || i + 2 >= text.size();
        if (kept || !IsCodeDigit(text[i])) made.code[next++] = text[i];
    }
    // Assigned only once complete, so in and out may be the same object.
    out = made;
    return true;
}
