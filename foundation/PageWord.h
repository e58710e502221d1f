#pragma once
// The page words other code tests or sets by name: a page record's word
// that says which page it opens. Which view kind, region and table window
// a word opens is its row of the page table (chart/core/PageLayout.h);
// the words stand here, below the frames, so that every layer names them
// once.

#include <cstdint>

namespace pageword {

// The index pages of GetIndexCodeKind.
inline constexpr std::uint32_t kIndexPagesFirst = 16;
inline constexpr std::uint32_t kClassIndexFirst = 24;
inline constexpr std::uint32_t kSHSZIndex = 34;
inline constexpr std::uint32_t kIndexPagesLast = 34;
inline constexpr std::uint32_t kIndexKLine = 36;
inline constexpr std::uint32_t kIndexTrend = 40;
inline constexpr std::uint32_t kCompanyInfo = 80;
inline constexpr std::uint32_t kTrend = 96;
inline constexpr std::uint32_t kStockKLine = 105;
inline constexpr std::uint32_t kTickTrend = 113;
inline constexpr std::uint32_t kStarField = 114;
inline constexpr std::uint32_t kDaysTrend = 115;
inline constexpr std::uint32_t kGann = 116;
inline constexpr std::uint32_t kQuoteTable = 130;
inline constexpr std::uint32_t kMultiChart = 256;
inline constexpr std::uint32_t kRankingTable = 272;

}  // namespace pageword
