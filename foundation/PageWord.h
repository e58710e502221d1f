#pragma once
// The page words other code tests or sets by name: a page record's word
// that says which page it opens. Which view kind, region and table window
// a word opens is its row of the page table (chart/core/PageLayout.h);
// the words stand here, below the frames, so that every layer names them
// once.

#include <cstdint>

namespace pageword {

// The index pages whose word names their index (GetIndexCodeForKind),
// from kIndexPagesFirst to kIndexPagesLast; kIndexTrend names none.
inline constexpr std::uint32_t kIndexPagesFirst = 16;
// The intraday pages of the Shanghai and Shenzhen composite indexes.
inline constexpr std::uint32_t kShanghaiIndexTrend = 18;
inline constexpr std::uint32_t kClassIndexFirst = 24;
inline constexpr std::uint32_t kShenzhenIndexTrend = 27;
inline constexpr std::uint32_t kSHSZIndex = 34;
inline constexpr std::uint32_t kIndexPagesLast = 34;
inline constexpr std::uint32_t kIndexKLine = 36;
inline constexpr std::uint32_t kIndexTrend = 40;
inline constexpr std::uint32_t kCompanyInfo = 80;
inline constexpr std::uint32_t kTrend = 96;
// The detail tables: ticks, prices, ticks by the minute, bars, an index's
// minutes and five minutes, the order book.
inline constexpr std::uint32_t kTickDetail = 97;
inline constexpr std::uint32_t kPriceDetail = 98;
inline constexpr std::uint32_t kMinuteTickDetail = 99;
inline constexpr std::uint32_t kBarDetail = 101;
inline constexpr std::uint32_t kIndexMinuteDetail = 102;
inline constexpr std::uint32_t kIndexFiveMinuteDetail = 103;
inline constexpr std::uint32_t kOrderDetail = 104;
inline constexpr std::uint32_t kStockKLine = 105;
inline constexpr std::uint32_t kTickTrend = 113;
inline constexpr std::uint32_t kStarField = 114;
inline constexpr std::uint32_t kDaysTrend = 115;
inline constexpr std::uint32_t kGann = 116;
inline constexpr std::uint32_t kQuoteTable = 130;
inline constexpr std::uint32_t kSecondQuoteTable = 131;
// The analysis reports: indicator sort, strength, interval, screening
// results and the block report (which has no detail table).
inline constexpr std::uint32_t kIndicatorSortReport = 134;
inline constexpr std::uint32_t kStrengthReport = 135;
inline constexpr std::uint32_t kIntervalReport = 136;
inline constexpr std::uint32_t kScreeningReport = 137;
inline constexpr std::uint32_t kBlockReport = 144;
inline constexpr std::uint32_t kConditionList = 153;
inline constexpr std::uint32_t kMultiChart = 256;
inline constexpr std::uint32_t kRankingTable = 272;

// The second words of an information page's record: the F10 tabs, the
// information list, an embedded web page and the browser.
inline constexpr std::uint32_t kInfoF10 = 96;
inline constexpr std::uint32_t kInfoList = 101;
inline constexpr std::uint32_t kInfoEmbeddedWeb = 104;
inline constexpr std::uint32_t kInfoBrowser = 28490;

constexpr bool NamesItsIndex(std::uint32_t word) { return word >= kIndexPagesFirst && word <= kIndexPagesLast; }

}  // namespace pageword
