#include "disk/files/FuturesMonthCode.h"

#include <array>
#include <string_view>

#include "disk/files/ContractCodeApi.h"

namespace {

constexpr WORD kFuturesClass = 0x4000;

// How a sub-market keeps its characters: the positions taken when the
// code is longer than the limit, else the first four.
struct MonthRule {
    WORD subMarket;
    bool letterInSecond;  // the first or the second character a letter
    int limit;
    std::array<int, 4> longForm;
};
constexpr std::array<MonthRule, 5> kRules{{
    {0x4100, false, 3, {0, 3, 4, 5}},
    {0x4200, true, 4, {0, 1, 4, 5}},
    {0x4300, true, 4, {0, 1, 3, 4}},
    {0x4400, true, 4, {0, 1, 4, 5}},
    {0x4500, true, 4, {0, 1, 4, 5}},
}};

// Odd and even months of some products are different contracts: the
// even one is marked with a trailing 'A'.
bool MarksEvenMonth(WORD subMarket, const char* code) {
    if (subMarket == 0x4100 && code[0] == 'A') return (10 * (code[1] - '0') + (code[2] - '0')) % 2 == 0;
    if (subMarket != 0x4300) return false;
    const std::string_view product(code, 2);
    return (product == "WS" || product == "SR") && (code[2] - '0') % 2 == 0;
}

void AppendEvenMark(StockCode* out) {
    const std::size_t length = out->CodeView().size();
    if (length >= 1 && length <= 5) out->code[length] = 'A';
}

}  // namespace

int FuturesMonthCode(const StockCode* in, StockCode* out) {
    if (in == nullptr || (in->marketType & 0xF000) != kFuturesClass) return 0;
    // All six bytes are tested: the zero bytes after a short code are
    // non-letters, so a short letter-only code still converts.
    if (CountCodeNonLetters(*in) == 0) return 0;
    const WORD subMarket = in->marketType & 0xFFF0;
    // Index futures keep the letters and the last two digits.
    if (subMarket == 0x4610 || subMarket == 0x4620) return StripContractYear(*in, *out, 0) ? 1 : 0;
    for (const MonthRule& rule : kRules) {
        if (rule.subMarket != subMarket) continue;
        const char* c = in->code;
        if (!IsCodeLetter(c[0]) && !(rule.letterInSecond && IsCodeLetter(c[1]))) return 0;
        if (subMarket == 0x4400 && (in->marketType & 0xF) == 1) return 0;
        const bool longCode = static_cast<int>(in->CodeView().size()) > rule.limit;
        StockCode made = *in;
        made.SetCode("");
        for (std::size_t i = 0; i < rule.longForm.size(); ++i) {
            made.code[i] = c[longCode ? rule.longForm[i] : static_cast<int>(i)];
        }
        if (MarksEvenMonth(subMarket, c)) AppendEvenMark(&made);
        *out = made;
        return 1;
    }
    return 0;
}
