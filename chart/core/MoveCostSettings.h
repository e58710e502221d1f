#pragma once
// The program-wide settings of the moving cost distribution, stored byte
// for byte as the binary profile value "UserData"/"MoveCostData".

#include <array>
#include <cstdint>

#include "platform/base/WinTypes.h"

struct MoveCostSettings {
    static constexpr int kDayCount = 10;
    // 1 triangular ("三角形分布"), 2 average ("平均分布").
    static constexpr std::int32_t kTriangular = 1;
    static constexpr std::int32_t kAverage = 2;

    std::int32_t algorithm;
    // The settings dialog's own values and day list.
    std::array<std::int32_t, 4> dialogValues;
    std::array<std::int32_t, kDayCount> dialogDays;
    // Ascending day counts; the first flameCount (activeCount) are used.
    std::array<std::int32_t, kDayCount> flameDays;
    std::array<std::int32_t, kDayCount> activeDays;
    std::int32_t flameCount;
    std::int32_t activeCount;
};
static_assert(sizeof(MoveCostSettings) == 148, "the stored settings are 148 bytes");

// The defaults; the counts are those of the lists' non-zero entries.
void InitMoveCostSettings();
MoveCostSettings* GetMoveCostSettings();
// Only a stored value of exactly 148 bytes is taken; 1 then.
BOOL LoadMoveCostSettings();
BOOL SaveMoveCostSettings();
