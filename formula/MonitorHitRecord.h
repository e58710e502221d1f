#pragma once
// One hit of the condition monitor: a stock that met the conditions of a
// monitoring item. The monitor sends it with "Compile Data" code 27 to its
// window, which hands it on to the alarm windows.

#include <cstdint>
#include <vector>

#include "comm/StockCode.h"
#include "platform/base/CString.h"

struct MonitorHitRecord {
    // Local time of the hit, MMDDhhmm.
    std::int32_t time = 0;
    StockCode stock;
    // The item's condition as condition lists show it; empty for a scheme.
    CString conditionText;
    CString secondText;
    std::vector<double> values;
    std::int32_t itemIndex = -1;
    std::uint16_t word = 1;
    // The monitoring item of the hit; not owned, so copies of the record
    // may come and go.
    void* item = nullptr;
};
