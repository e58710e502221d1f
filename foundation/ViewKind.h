#pragma once
// What a page view shows, as its chart view object records it (a page file
// stores the number, so the values stay): the one name of each kind for
// the view object, the page views, the regions and the frame's menu rules.
// Which page word opens which kind is the page table's
// (chart/core/PageLayout.h).

namespace viewkind {

inline constexpr int kNone = 0;
// A page of table windows: the report, detail and analysis tables.
inline constexpr int kTablePane = 1;
// The ranking table page (page word 272).
inline constexpr int kRankingTable = 2;
inline constexpr int kTrend = 3;
inline constexpr int kStockKLine = 4;
inline constexpr int kIndexKLine = 5;
inline constexpr int kIndexTrend = 6;
inline constexpr int kIndexADLBBI = 7;
// The classified and Shanghai-Shenzhen index pages.
inline constexpr int kClassIndex = 8;
inline constexpr int kMainIndexTrend = 9;
// The right-hand panel's own view.
inline constexpr int kRightPanel = 10;
inline constexpr int kStarField = 15;
inline constexpr int kGann = 17;

}  // namespace viewkind
