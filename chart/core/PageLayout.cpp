/*
 * Answers questions about page words and view kinds by searching kPageLayouts from the top, with
 * no state of its own. Lookups by word go through FindRow, mostly by way of FindPageLayout, which
 * hides rows that open no page. Lookups by view kind scan the rows directly.
 */
#include "chart/core/PageLayout.h"

#include <algorithm>

namespace {

std::span<const PageLayout> Rows() { return kPageLayouts; }

// The row that holds the word, also one that opens no page.
const PageLayout* FindRow(std::uint32_t word) {
    // The first match wins, so the table's order matters: 98 lies in both 97-99 and 97-104, and
    // the earlier row, which opens a table, is the one found.
    const auto row = std::ranges::find_if(Rows(), [word](const PageLayout& each) {
        return word >= each.first && word <= each.last;
    });
    return row != Rows().end() ? &*row : nullptr;
}

}  // namespace

const PageLayout* FindPageLayout(std::uint32_t word) {
    const PageLayout* row = FindRow(word);
    return row != nullptr && row->opening != PageOpening::kNone ? row : nullptr;
}

int ViewKindOfPage(std::uint32_t word) {
    const PageLayout* row = FindPageLayout(word);
    // A row without a right-hand pane gives kNone even if it has a view kind, as the row of
    // pageword::kIndexTrend does.
    return row != nullptr && row->rightPane ? row->viewKind : viewkind::kNone;
}

bool IsChartViewKind(int kind) {
    // Rows without a view kind hold kNone too, so that value is ruled out before the search.
    return kind != viewkind::kNone && std::ranges::any_of(Rows(), [kind](const PageLayout& each) {
               return each.viewKind == kind && each.rightPane;
           });
}

std::optional<RegionKind> MainRegionOfViewKind(int kind) {
    const auto row = std::ranges::find_if(Rows(), [kind](const PageLayout& each) {
        // Several rows may share a kind; the first one marked as having a main region decides.
        return each.viewKind == kind && each.mainRegion;
    });
    return row != Rows().end() ? row->region : std::nullopt;
}

bool IsTrendPageWord(std::uint32_t word) {
    const PageLayout* row = FindPageLayout(word);
    return row != nullptr && row->region == RegionKind::kStockTrend;
}

bool IsKLinePageWord(std::uint32_t word) {
    const PageLayout* row = FindPageLayout(word);
    return row != nullptr && row->region == RegionKind::kTechAnalysis;
}

bool IsIndexPageWord(std::uint32_t word) {
    const PageLayout* row = FindPageLayout(word);
    if (row == nullptr) return false;
    return IsIndexTrendViewKind(row->viewKind);
}

bool IsIndexTrendViewKind(int kind) {
    return kind == viewkind::kIndexTrend || kind == viewkind::kMainIndexTrend || kind == viewkind::kIndexADLBBI ||
           kind == viewkind::kClassIndex;
}

bool PageNeedsStock(std::uint32_t word) {
    // Uses FindRow so that a row that opens no page still answers with its own needsStock, which
    // is false for those in the table. Through FindPageLayout it would be null and read as true,
    // the answer for a word in no row.
    const PageLayout* row = FindRow(word);
    return row == nullptr || row->needsStock;
}
