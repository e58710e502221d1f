#pragma once
// What the calculation jobs send to their target window with the
// registered message "Compile Data": the codes and the records their
// lParam points to. A record lives on the job thread's stack for the
// duration of the send.

#include <cstdint>
#include <vector>

#include "platform/base/WinTypes.h"

class CStockInfo;
class ResultColumnSet;

// One item (stock or block) has been processed: lParam CalcProgressRecord.
inline constexpr WPARAM kCalcItemDone = 4;
// The job has ended: lParam the job's flags word.
inline constexpr WPARAM kCalcJobEnded = 5;
// Block statistics: lParam BlockStatRecord.
inline constexpr WPARAM kCalcBlockStatDone = 15;
// The condition monitor: lParam MonitorHitRecord, or null at its end.
inline constexpr WPARAM kCalcMonitorHit = 27;
// New result columns exist: lParam ColumnNotice.
inline constexpr WPARAM kCalcColumnsAdded = 30;

// The item's values when it is reported as a result.
struct CalcValueBlock {
    // The item's sort value, else the invalid marker.
    double value = 0.0;
    const std::vector<ResultColumnSet*>* columns = nullptr;
    const CStockInfo* stock = nullptr;
    // Stock selection: the stocks selected so far.
    const std::vector<const CStockInfo*>* selected = nullptr;
};

struct CalcProgressRecord {
    std::int32_t zero[4] = {};
    // Selection jobs: the stocks reported as results so far.
    std::int32_t selected = 0;
    // Stock selection: the stock just processed.
    const CStockInfo* stock = nullptr;
    std::int32_t total = 0;
    std::int32_t index = 0;
    // Null when the item is not reported as a result.
    const CalcValueBlock* value = nullptr;
    std::int32_t totalAgain = 0;
};

// Block statistics, one block done: the block's running index (past the
// category's last block when the run has finished) and its value series.
struct BlockStatRecord {
    std::int32_t index = 0;
    std::vector<double> values;
};

// A job's progress as its window shows it: the total and the items done.
struct CalcCountRecord {
    std::int32_t total = 0;
    std::int32_t done = 0;
};

struct ColumnNotice {
    std::uint8_t unread[24] = {};
    // The line-id counter after the registration.
    std::int32_t endId = 0;
    std::int32_t firstId = 0;
    const ResultColumnSet* columns = nullptr;
};
