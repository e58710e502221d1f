#pragma once
// The bits of the settings' first chart flag word (CPublicData::ChartFlags()
// [0]): the chart options of the settings sheet (their option id beside
// them) and the switches that windows keep there. Each bit has this one
// name; readers test and set the word through these.

#include <cstdint>

namespace chartflag {

inline constexpr std::uint32_t kHighlightExtremes = 0x1;  // 4002
// The grid lines of each axis, K-line and intraday charts.
inline constexpr std::uint32_t kKLineHorizontalAxis = 0x2;  // 4003
inline constexpr std::uint32_t kKLineVerticalAxis = 0x4;    // 4004
inline constexpr std::uint32_t kTrendHorizontalAxis = 0x8;  // 4000
inline constexpr std::uint32_t kTrendVerticalAxis = 0x10;   // 4001
inline constexpr std::uint32_t kZoomFromRight = 0x20;     // 4005
inline constexpr std::uint32_t kZoomFromBottom = 0x40;    // 4006
// The right-hand bar beside the pages has room.
inline constexpr std::uint32_t kRightInfoBar = 0x80;
inline constexpr std::uint32_t kFullScreen = 0x100;
inline constexpr std::uint32_t kCrosshair = 0x200;
inline constexpr std::uint32_t kTrendAxisRight = 0x800;  // 4007
// Series lines can be picked and dragged.
inline constexpr std::uint32_t kFreeDragLines = 0x1000;  // 4008
inline constexpr std::uint32_t kExRightsOn = 0x40000;        // 4014
inline constexpr std::uint32_t kExRightsBackward = 0x80000;  // 4015
inline constexpr std::uint32_t kKLineAxisRight = 0x100000;   // 4016
// The chips of the cost distribution drawn over the main chart instead of
// a cost figure; shown at all (daily bars only).
inline constexpr std::uint32_t kCostOverlay = 0x200000;
inline constexpr std::uint32_t kCostShown = 0x400000;
// The cost display mode, one bit each; tested in the order flame, active,
// cost.
inline constexpr std::uint32_t kCostMode = 0x800000;
inline constexpr std::uint32_t kFlameMode = 0x1000000;
inline constexpr std::uint32_t kActiveMode = 0x2000000;
inline constexpr std::uint32_t kCostModes = kCostMode | kFlameMode | kActiveMode;
inline constexpr std::uint32_t kQuoteFlash = 0x4000000;  // 4017
// Context help: the next press on a window shows its help instead.
inline constexpr std::uint32_t kContextHelp = 0x10000000;
// The charts sit beside the right-hand bar (a copy of its open state).
inline constexpr std::uint32_t kChartsBeside = 0x20000000;
inline constexpr std::uint32_t kTitleBarsFloat = 0x40000000;

}  // namespace chartflag
