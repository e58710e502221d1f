/*
 * Turns the current mode's base colour item into band colours held in one shared set.
 * LoadFigureColors makes the entries once, then has ShadeCostColor recolour them in place, so
 * pointers to entries survive a refresh. ShadeCostColor reads the mode from the chart flags again
 * by itself.
 */
#include "chart/core/CostColorSet.h"

#include "chart/core/CostDistribution.h"
#include "foundation/CPublicData.h"
#include "platform/base/WinTypes.h"

namespace {

// The base colour items of the modes, and the background.
constexpr int kCostColourItem = 80;
constexpr int kFlameColourItem = 81;
constexpr int kActiveColourItem = 82;
constexpr int kBackgroundColourItem = 4;
constexpr int kLastBand = CostColorSet::kEntryCount - 1;

// Without a mode bit the cost item is used, so the set's base item is still refreshed.
int BaseColourItem(CostMode mode) {
    switch (mode) {
    case CostMode::kFlame: return kFlameColourItem;
    case CostMode::kActive: return kActiveColourItem;
    default: return kCostColourItem;
    }
}

// 8-bit channel arithmetic: a step below zero wraps around.
BYTE Step(BYTE channel, int band, int step) { return static_cast<BYTE>(channel - step * band); }

}  // namespace

CostColorSet& GetCostColorSet() {
    static CostColorSet set;
    return set;
}

void ShadeCostColor(CostColorEntry* entry, BYTE red, BYTE green, BYTE blue) {
    const int k = entry->band;
    switch (CostModeOf(GetPublicData()->ChartFlags()[0])) {
    case CostMode::kFlame:
        // Green climbs from 0 at band 1 to 28 * 9 = 252 at band 10, within a byte.
        entry->colour = k == 0 ? RGB(red, 255, 0) : RGB(red, static_cast<BYTE>(28 * (k - 1)), blue);
        break;
    case CostMode::kActive:
        // Green rises as blue falls: band 9 gets 252 and 255 - 252 = 3.
        entry->colour = k == kLastBand ? RGB(red, 255, 0) : RGB(red, static_cast<BYTE>(28 * k), Step(255, k, 28));
        break;
    case CostMode::kCost:
        if (k == kLastBand) {
            const ColorItem* background = GetPublicData()->GetColorItem(kBackgroundColourItem);
            if (background != nullptr) entry->colour = background->GetColor();
        } else {
            // With a base channel of 200, band 9 gives 200 - 225 = -25, stored as 231.
            entry->colour = RGB(Step(red, k, 25), Step(green, k, 25), Step(blue, k, 25));
        }
        break;
    case CostMode::kNone: break;
    }
}

void LoadFigureColors() {
    CostColorSet& set = GetCostColorSet();
    const ColorItem* base = GetPublicData()->GetColorItem(BaseColourItem(CostModeOf(GetPublicData()->ChartFlags()[0])));
    if (set.entries.empty()) {
        for (int k = 0; k < CostColorSet::kEntryCount; ++k) {
            set.entries.push_back(std::make_unique<CostColorEntry>(CostColorEntry{static_cast<BYTE>(k), 0}));
        }
    }
    // The entries exist by now; without a base item they keep their earlier colours, 0 when just
    // made.
    if (base == nullptr) return;
    set.item.colour = base->colour;
    set.item.penStyle = base->penStyle;
    set.item.penWidth = base->penWidth;
    for (const auto& entry : set.entries) {
        ShadeCostColor(entry.get(), GetRValue(base->colour), GetGValue(base->colour), GetBValue(base->colour));
    }
}
