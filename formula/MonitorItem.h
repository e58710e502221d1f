#pragma once
// One monitoring item of the condition monitor: the conditions to watch
// for and the stocks to watch, built and owned by the alarm side. The
// monitor reads it and writes enabled, passes and the group range.

#include <atomic>
#include <cstdint>
#include <vector>

class CStockInfo;
struct AnalysisParams;

struct MonitorItem {
    // Its single condition, or its scheme; first: the end date yyyymmdd;
    // second: the most bars a condition looks at (0: all).
    const AnalysisParams* parameters = nullptr;
    std::vector<const CStockInfo*> stocks;
    // 0: skipped; the monitor clears it when a hit is answered with 0.
    std::atomic<std::int32_t> enabled{1};
    // Counted on the first item after every pass.
    std::atomic<std::int32_t> passes{0};
    // The item's groups in the monitor's group list, [firstGroup, endGroup).
    std::int32_t firstGroup = 0;
    std::int32_t endGroup = 0;
    // Seconds; the first item's is the shortest pass.
    std::int32_t interval = 0;
};

using MonitorItemList = std::vector<MonitorItem*>;
