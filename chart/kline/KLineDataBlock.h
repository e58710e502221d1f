#pragma once
// The bars of one stock shown by a technical-analysis region: the bars as
// received (kept for recomputation) and the working bars after ex-rights
// adjustment, period roll-up and merging, as drawn. Block 0 of a region is
// its main stock, the others are overlaid stocks. The region fills and
// empties the block; a figure only reads it.

#include <cstdint>

#include "comm/StockCode.h"
#include "disk/KLineRecord.h"

class CCutBase;
class CDrawTechKLine;

struct KLineDataBlock {
    // 1 at creation, 0 after a reset.
    int state = 1;
    // 1 once the block's first request asked for the whole history.
    int requestExtended = 0;
    // 0 for the main block; overlays take the smallest free number from 1.
    WORD kind = 0;
    StockCode stock;
    // Of the last quote applied to the live bar.
    int previousVolume = 0;
    float previousAmount = 0.0f;
    // Start of the live multi-minute or multi-day bar.
    std::int64_t barStartTime = 0;
    // Key of the live bar of a multi-period roll-up.
    int liveBarKey = 0;
    CCutBase* region = nullptr;
    CDrawTechKLine* figure = nullptr;
    KLineArray working;
    KLineArray received;

    int GetBarCount() const { return static_cast<int>(working.size()); }
};
