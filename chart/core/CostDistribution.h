#pragma once
// The program-wide results of the moving cost distribution: the chips of
// each band per pixel row, the state of the last calculation and its
// summary. There is one distribution at a time, the one of the bar last
// computed.

#include <array>
#include <cstdint>

#include "foundation/ChartFlagBits.h"
#include "platform/base/WinTypes.h"

// 11 bands of 1000 pixel rows below the chart top; a chart taller than
// 1000 rows keeps only its first 1000.
struct CostBandRows {
    static constexpr int kBandCount = 11;
    static constexpr int kRowCount = 1000;
    std::array<std::array<double, kRowCount>, kBandCount> bands;
};

struct CostDistState {
    BYTE valid = 0;
    std::int32_t reserved1 = 1;
    // The window when the share capital is missing.
    std::int32_t lookBackDays = 500;
    std::array<std::int32_t, 3> reserved2{};
    // The row total the longest line stands for.
    double largestRowTotal = 0.0;
};

struct CostSummary {
    // 0: no summary.
    std::int32_t date = 0;
    // The share of the chips at or below the close (0 to 1).
    float profitRatio = 0.0F;
    float closeRow = 0.0F;
    std::array<std::int32_t, 6> reserved{};
    // Entry k (1 to 10): percentage of the chips older than the k-th
    // 火焰山 day count.
    std::array<float, 11> flamePercents{};
    // Entry k (0 to 9): percentage of the chips within the (k+1)-th
    // 活跃度 day count.
    std::array<float, 10> activePercents{};
};

// The display mode, one bit of the settings' first chart flag word
// (chartflag::kCostModes).
enum class CostMode { kNone, kCost, kFlame, kActive };
constexpr CostMode CostModeOf(std::uint32_t flags) {
    if ((flags & chartflag::kFlameMode) != 0) return CostMode::kFlame;
    if ((flags & chartflag::kActiveMode) != 0) return CostMode::kActive;
    return (flags & chartflag::kCostMode) != 0 ? CostMode::kCost : CostMode::kNone;
}

CostBandRows& GetCostBandRows();
CostDistState& GetCostDistState();
CostSummary& GetCostSummary();
