#pragma once
// The command entry of a page frame's main-link part, which chart objects
// reach through their main data object (OnChartCommand): after-hours
// data to store (3089), the cost-distribution modes and settings (29858),
// the formula-manager requests (28719-28735) and, for any other command
// without a parameter, the system command dispatcher. Main thread only.

#include "disk/files/BarRequest.h"
#include "disk/files/KLineRecord.h"
#include "platform/base/WinTypes.h"

class CKxChildFrame;

inline constexpr UINT kAfterHoursCommand = 3089;
inline constexpr UINT kCostDistributionCommand = 29858;
inline constexpr UINT kIgnoredLinkCommand = 3344;
// 29858's values: the settings dialog and the three modes.
inline constexpr int kCostSettingsValue = 27;
inline constexpr int kCostModeValue = 57;
inline constexpr int kFlameModeValue = 58;
inline constexpr int kActiveModeValue = 59;

// 3089's parameter: the bars of one request to store.
struct AfterHoursData {
    BarRequestSpec spec;
    int count;
    const KLineRecord* bars;
};

// param: 3089 an AfterHoursData; 29858 an int; the formula commands a
// NUL-terminated formula name followed by its type byte. 1 when handled.
int ExecuteLinkCommand(CKxChildFrame& frame, UINT id, const void* param);
