#pragma once
// The bars of one stock shown by a technical-analysis region: the bars as
// received (kept for recomputation) and the working bars after ex-rights
// adjustment, period roll-up and merging, as drawn. Block 0 of a region is
// its main stock, the others are overlaid stocks. The region owns and
// fills the block; a figure reads the bars through the block, never
// through a pointer of its own, since the vectors move as they grow. The
// block knows nothing of what draws it: the region finds the figure of a
// block (CCutTechAnalysis::FigureOfBlock).

#include <array>
#include <cstdint>

#include "comm/StockCode.h"
#include "disk/files/KLineRecord.h"

class CKxDataSource;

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
    // The six values of the other block of the last real-time quote.
    std::array<std::int32_t, 6> quoteValues{};
    // Start of the live multi-minute or multi-day bar.
    std::int64_t barStartTime = 0;
    // Key of the live bar of a multi-period roll-up: the date the last
    // received bar takes when a pushed quote opens the next one.
    std::uint32_t liveBarKey = 0;
    // Time of the last complete received bar.
    std::int64_t lastCompleteTime = 0;
    // The region's formula data source, which formulas over this block
    // read (null: the current one).
    CKxDataSource* dataSource = nullptr;
    KLineArray working;
    KLineArray received;

    int GetBarCount() const { return static_cast<int>(working.size()); }
    // The working bars become a copy of the received bars.
    void RestoreWorking() { working = received; }
};
