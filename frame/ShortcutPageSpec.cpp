/*
 * Translates a typed number into the kind, parameter and market type of a page.
 * GetShortcutPageSpec tries the information range, then the three tables, then the four-digit
 * rankings, and the first match fills the spec. The code sets do not overlap, so this order does
 * not change a result.
 */
#include "foundation/PageWord.h"
#include "frame/ShortcutPageSpec.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kShortcutInfoBase = 28443;
constexpr WORD kShortcutInfoMarket = 28513;
constexpr DWORD kShortcutReportParameter = 0x8100;
constexpr DWORD kShortcutRankingParameter = 0x140;
constexpr DWORD kShortcutOverallParameter = 0x14A;

struct ShortcutMarket {
    int code;
    WORD marketType;
};

// The quote reports of the single-digit codes.
constexpr ShortcutMarket kShortcutReports[] = {
    {1, 0x1101}, {2, 0x1102}, {3, 0x1201}, {4, 0x1202}, {5, 0x1103}, {6, 0x1203}, {7, 0x1208}, {9, 0x1206},
};
// The ranking tables 31 and 60 to 69.
constexpr ShortcutMarket kShortcutRankings[] = {
    {31, 0x120E}, {60, 0x1141}, {61, 0x1101}, {62, 0x1102}, {63, 0x1201}, {64, 0x1202},
    {65, 0x1103}, {66, 0x1203}, {67, 0x1104}, {68, 0x1204}, {69, 0x1206},
};
// The comprehensive rankings 80 to 89, and the hundreds of 8000 to 8999.
constexpr ShortcutMarket kShortcutOverall[] = {
    {80, 0x1141}, {81, 0x1101}, {82, 0x1102}, {83, 0x1201}, {84, 0x1202},
    {85, 0x1103}, {86, 0x1203}, {87, 0x1208}, {89, 0x1206},
};
// Codes 8700 to 8799 name no ranking, though 87 does (8800 to 8899
// find no row).
constexpr int kShortcutOverallGap = 87;

// The result points into a constant table and stays valid for the whole run; null means that no
// row has the code.
template <std::size_t N>
const ShortcutMarket* FindShortcut(const ShortcutMarket (&table)[N], int code) {
    const auto found = std::find_if(std::begin(table), std::end(table), [code](const ShortcutMarket& row) { return row.code == code; });
    return found != std::end(table) ? found : nullptr;
}

// Returns 1 in every case, so that callers can pass it on as their own success.
int FillShortcut(ShortcutPageSpec* spec, DWORD kind, DWORD parameter, WORD marketType) {
    spec->kind = kind;
    spec->parameter = parameter;
    spec->marketType = marketType;
    return 1;
}

}  // namespace

int GetShortcutPageSpec(ShortcutPageSpec* spec, int code) {
    if (spec == nullptr) return 0;
    if (code >= 71 && code <= 76) {
        // Codes 71 to 76 become the parameters 28514 to 28519.
        return FillShortcut(spec, pageword::kCompanyInfo, static_cast<DWORD>(code + kShortcutInfoBase), kShortcutInfoMarket);
    }
    if (const ShortcutMarket* row = FindShortcut(kShortcutReports, code)) {
        return FillShortcut(spec, pageword::kQuoteTable, kShortcutReportParameter, row->marketType);
    }
    if (const ShortcutMarket* row = FindShortcut(kShortcutRankings, code)) {
        return FillShortcut(spec, pageword::kRankingTable, kShortcutRankingParameter, row->marketType);
    }
    if (const ShortcutMarket* row = FindShortcut(kShortcutOverall, code)) {
        return FillShortcut(spec, pageword::kRankingTable, kShortcutOverallParameter, row->marketType);
    }
    if (code >= 8000 && code <= 8999 && code / 100 != kShortcutOverallGap) {
        // The hundreds choose the row and the last two digits go into the top byte of the
        // parameter. Code 8123 finds row 81, market 0x1101, and 23 (0x17) gives the parameter
        // 0x1700014A.
        const ShortcutMarket* row = FindShortcut(kShortcutOverall, code / 100);
        const DWORD column = static_cast<DWORD>(code % 100) << 24;
        if (row != nullptr) return FillShortcut(spec, pageword::kRankingTable, column | kShortcutOverallParameter, row->marketType);
    }
    // The spec is left untouched for a code without a page, such as 8 or 88.
    return 0;
}
