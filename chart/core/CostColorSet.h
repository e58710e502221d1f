#pragma once
// The colours of the moving cost distribution's eleven bands, shaded from
// the base colour item of the current mode ("成本分布", "火焰山" or
// "活跃度"). One program-wide set.

#include <memory>
#include <vector>

#include "foundation/ColorItem.h"

struct CostColorEntry {
    BYTE band;
    COLORREF colour;
};

class CostColorSet {
public:
    static constexpr int kEntryCount = 11;

    // The base item's colour and pen.
    ColorItem item;
    // One per band, in band order; made by the first LoadFigureColors.
    std::vector<std::unique_ptr<CostColorEntry>> entries;
};

CostColorSet& GetCostColorSet();
// Refreshes the set from the current mode and its base colour item.
void LoadFigureColors();
// The entry's colour from the base colour by the current mode; with no
// mode bit the entry keeps its colour.
void ShadeCostColor(CostColorEntry* entry, BYTE red, BYTE green, BYTE blue);
