/*
 * Finds page numbers in three independent ways: a command through a table of id ranges, a page
 * record through its page word and first text character, and a typed code through its length and
 * then its number. The lookups change no state of their own. The one for typed codes also depends
 * on the shortcut specs and, for an empty code, on the current stock.
 */
#include "frame/PageLookupApi.h"

#include <cstdlib>

#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "formula/ViewParamBlock.h"
#include "foundation/PageWord.h"
#include "frame/ShortcutPageSpec.h"
#include "frame/SystemCommandIds.h"
#include "shell/PageTypeApi.h"

namespace {

struct CommandPageKind {
    UINT first;
    UINT last;
    int pageKind;
};

// Both ends of a range belong to it and no ranges overlap, so their order is free; an id in a gap,
// such as 29869, finds nothing.
constexpr CommandPageKind kCommandPageKinds[] = {
    {29864, 29868, 137}, {29870, 29870, 134}, {29872, 29872, 144},
    {29896, 29896, 144}, {29897, 29897, 135}, {29913, 29916, 136},
};

struct QuickNumberPage {
    int number;
    int pageType;
};

// Two- and four-character codes with pages of their own.
constexpr QuickNumberPage kQuickNumberPages[] = {
    {1, kPageTypeDetail}, {2, kPageTypeDetail}, {5, kQuickCodePageBefore},
    {6, kQuickCodeRankingReport}, {9, syscmd::kLineToolBar}, {10, kPageTypeInfo},
};

constexpr int kReportKind = 4101;
constexpr WORD kQuickReportMarket = 0x1400;

bool IsKnownShortcut(int number) {
    ShortcutPageSpec spec;
    return GetShortcutPageSpec(&spec, number) != 0;
}

bool InRange(int number, int first, int last) { return number >= first && number <= last; }

// A known numeric shortcut of two or four characters.
int PageTypeOfShortcut(int number) {
    if (InRange(number, 60, 69)) return kPageTypeReport;
    if (InRange(number, 71, 76)) return kPageTypeBrowser;
    // Integer division folds four-digit numbers onto the same range: 8537 / 100 is 85.
    if (InRange(number, 80, 89) || InRange(number / 100, 80, 89)) return kPageTypeMulti;
    return -1;
}

}  // namespace

int MapSystemCommandToPageKind(UINT command) {
    for (const CommandPageKind& entry : kCommandPageKinds) {
        if (command >= entry.first && command <= entry.last) return entry.pageKind;
    }
    return -1;
}

int PageTypeOfPageInfo(const ViewParamBlock* info) {
    if (info == nullptr) return -1;
    const std::uint32_t type = info->pageWord;
    if (type == pageword::kQuoteTable) return kPageTypeReport;
    if (type != pageword::kRankingTable) return -1;
    return info->text[0] == 'J' ? kPageTypeMulti : kPageTypeReport;
}

int PageTypeOfQuickCode(const CString& codeText, int kind) {
    if (kind == kReportKind) return kPageTypeReport;
    const int number = std::atoi(codeText);
    // The length is that of the text as typed, so leading zeros count: "06" and "0006" both reach
    // the table as 6, while "6" takes the one-character case.
    switch (codeText.GetLength()) {
    case 0: {
        const CStockInfo* stock = GetCurrentStock();
        // The mask drops the low four bits of the market type, so 0x1403 matches as well.
        return stock && (stock->code.marketType & 0xFFF0) == kQuickReportMarket ? kPageTypeReport : -1;
    }
    case 1:
        if (number == 0) return kPageTypeMainMenu;
        return IsKnownShortcut(number) ? kPageTypeReport : -1;
    case 2:
    case 4:
        // The table is searched before the shortcut test, so its numbers need no shortcut spec.
        for (const QuickNumberPage& entry : kQuickNumberPages) {
            if (entry.number == number) return entry.pageType;
        }
        return IsKnownShortcut(number) ? PageTypeOfShortcut(number) : -1;
    default: return -1;
    }
}
