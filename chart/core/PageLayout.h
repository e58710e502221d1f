#pragma once
// Which page a page word opens: one row per page word (or run of words)
// in kPageLayouts, read by the view object as it opens a page record and
// by the page views for their table windows and right-hand pane. A new
// page is its row; the words other code tests by name are named in
// pageword:: (foundation/PageWord.h).

#include <cstdint>
#include <optional>
#include <span>

#include "chart/core/RegionKindApi.h"
#include "foundation/PageWord.h"
#include "foundation/ViewKind.h"

// What opening a page does besides its view kind.
enum class PageOpening {
    // Its region and table window, as the row names them.
    kParts,
    // As kParts, unless the first flag byte is 'J': the stock selection.
    kPartsOrSelection,
    // The record is kept; nothing opens.
    kRecordOnly,
    // The company information page.
    kCompanyInfo,
    // The cells of the multi-chart page.
    kMultiChart,
    // No page: the record is not opened.
    kNone,
};

// The table window a page view opens for the page.
enum class PageTable { kNone, kQuote, kSecondQuote, kDetail, kAnalysis };

struct PageLayout {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    int viewKind = viewkind::kNone;
    PageOpening opening = PageOpening::kParts;
    std::optional<RegionKind> region{};
    int regionSlot = 0;
    PageTable table = PageTable::kNone;
    // A chart page: the record names its view kind, and the right-hand
    // pane shows the kind's panel.
    bool rightPane = false;
    // The region is the page's main region.
    bool mainRegion = false;
    // A chart of one stock: the stock list to page through is dropped.
    bool oneStock = false;
    // The page opens only with the stock of its record.
    bool needsStock = true;
};

// The first row that holds the word holds it: runs of words come after
// the rows of single words within them.
inline constexpr PageLayout kPageLayouts[] = {
    {.first = pageword::kIndexPagesFirst, .last = 17, .viewKind = viewkind::kIndexTrend, .region = RegionKind::kMajorIndexTrend,
     .rightPane = true, .mainRegion = true},
    {.first = 18, .last = 18, .viewKind = viewkind::kMainIndexTrend, .region = RegionKind::kMajorIndexTrend,
     .rightPane = true, .mainRegion = true},
    {.first = 19, .last = 20, .viewKind = viewkind::kIndexTrend, .region = RegionKind::kMajorIndexTrend,
     .rightPane = true, .mainRegion = true},
    {.first = 21, .last = 23, .viewKind = viewkind::kIndexADLBBI, .region = RegionKind::kMajorIndexADLBBI,
     .rightPane = true, .mainRegion = true},
    {.first = pageword::kClassIndexFirst, .last = pageword::kClassIndexFirst, .viewKind = viewkind::kClassIndex,
     .region = RegionKind::kMulIndex},
    {.first = 25, .last = 26, .viewKind = viewkind::kIndexTrend, .region = RegionKind::kMajorIndexTrend,
     .rightPane = true, .mainRegion = true},
    {.first = 27, .last = 27, .viewKind = viewkind::kMainIndexTrend, .region = RegionKind::kMajorIndexTrend,
     .rightPane = true, .mainRegion = true},
    {.first = 28, .last = 29, .viewKind = viewkind::kIndexTrend, .region = RegionKind::kMajorIndexTrend,
     .rightPane = true, .mainRegion = true},
    {.first = 30, .last = 32, .viewKind = viewkind::kIndexADLBBI, .region = RegionKind::kMajorIndexADLBBI,
     .rightPane = true, .mainRegion = true},
    {.first = 33, .last = 33, .viewKind = viewkind::kClassIndex, .region = RegionKind::kMulIndex, .regionSlot = 1},
    {.first = pageword::kSHSZIndex, .last = pageword::kSHSZIndex, .viewKind = viewkind::kClassIndex,
     .region = RegionKind::kSHSZIndex},
    {.first = pageword::kIndexKLine, .last = pageword::kIndexKLine, .viewKind = viewkind::kIndexKLine,
     .region = RegionKind::kTechAnalysis, .rightPane = true, .mainRegion = true, .oneStock = true},
    // The index trend of a page record of its own, whose right-hand pane
    // does not follow it.
    {.first = pageword::kIndexTrend, .last = pageword::kIndexTrend, .viewKind = viewkind::kIndexTrend,
     .region = RegionKind::kMajorIndexTrend, .mainRegion = true},
    {.first = pageword::kCompanyInfo, .last = pageword::kCompanyInfo, .opening = PageOpening::kCompanyInfo,
     .needsStock = false},
    {.first = pageword::kTrend, .last = pageword::kTrend, .viewKind = viewkind::kTrend,
     .region = RegionKind::kStockTrend, .rightPane = true, .mainRegion = true, .oneStock = true},
    {.first = 97, .last = 99, .viewKind = viewkind::kTablePane, .table = PageTable::kDetail, .needsStock = false},
    {.first = 101, .last = 104, .viewKind = viewkind::kTablePane, .table = PageTable::kDetail, .needsStock = false},
    {.first = pageword::kStockKLine, .last = pageword::kStockKLine, .viewKind = viewkind::kStockKLine,
     .region = RegionKind::kTechAnalysis, .rightPane = true, .mainRegion = true, .oneStock = true},
    {.first = 112, .last = 112, .opening = PageOpening::kRecordOnly},
    {.first = pageword::kTickTrend, .last = pageword::kTickTrend, .viewKind = viewkind::kTrend,
     .region = RegionKind::kStockTrend, .rightPane = true, .mainRegion = true, .oneStock = true},
    {.first = pageword::kStarField, .last = pageword::kStarField, .viewKind = viewkind::kStarField,
     .region = RegionKind::kStarField, .rightPane = true, .oneStock = true, .needsStock = false},
    {.first = pageword::kDaysTrend, .last = pageword::kDaysTrend, .viewKind = viewkind::kTrend,
     .region = RegionKind::kStockTrend, .rightPane = true, .mainRegion = true, .oneStock = true},
    {.first = pageword::kGann, .last = pageword::kGann, .viewKind = viewkind::kGann, .region = RegionKind::kGann,
     .rightPane = true, .oneStock = true},
    {.first = pageword::kQuoteTable, .last = pageword::kQuoteTable, .viewKind = viewkind::kTablePane,
     .table = PageTable::kQuote, .needsStock = false},
    {.first = 131, .last = 131, .viewKind = viewkind::kTablePane, .table = PageTable::kSecondQuote,
     .needsStock = false},
    {.first = 132, .last = 132, .viewKind = viewkind::kTablePane, .region = RegionKind::kRightBasicInfo,
     .needsStock = false},
    {.first = 134, .last = 137, .viewKind = viewkind::kTablePane, .table = PageTable::kAnalysis,
     .needsStock = false},
    {.first = 144, .last = 144, .viewKind = viewkind::kTablePane, .table = PageTable::kAnalysis,
     .needsStock = false},
    {.first = 153, .last = 153, .viewKind = viewkind::kTablePane, .needsStock = false},
    // The other words of the table pages open nothing.
    {.first = 97, .last = 104, .opening = PageOpening::kNone, .needsStock = false},
    {.first = 130, .last = 153, .opening = PageOpening::kNone, .needsStock = false},
    {.first = pageword::kMultiChart, .last = pageword::kMultiChart, .opening = PageOpening::kMultiChart,
     .needsStock = false},
    {.first = pageword::kRankingTable, .last = pageword::kRankingTable, .viewKind = viewkind::kRankingTable,
     .opening = PageOpening::kPartsOrSelection, .table = PageTable::kQuote, .needsStock = false},
    {.first = 288, .last = 288, .opening = PageOpening::kRecordOnly},
};

// The row of the page word; null for a word that opens no page.
const PageLayout* FindPageLayout(std::uint32_t word);
// The view kind a page record names: its row's for a chart page, else
// none.
int ViewKindOfPage(std::uint32_t word);
// Whether pages of the view kind are chart pages (see rightPane).
bool IsChartViewKind(int kind);
// The main region of the view kind's pages; none for a kind without one.
std::optional<RegionKind> MainRegionOfViewKind(int kind);
// Whether the page opens only with the stock of its record.
bool PageNeedsStock(std::uint32_t word);
// Whether the word is one of the intraday chart's, one of the K-line
// chart's.
bool IsTrendPageWord(std::uint32_t word);
bool IsKLinePageWord(std::uint32_t word);
// Whether the word opens an index page: its row's view kind is one of the
// index pages' (the index trend, main index trend, ADL/BBI and classified
// index), not the index K-line.
bool IsIndexPageWord(std::uint32_t word);
// A view kind of an index's intraday chart.
bool IsIndexTrendViewKind(int kind);
