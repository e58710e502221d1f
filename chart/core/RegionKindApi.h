#pragma once
// Region kinds: the chart regions a view object opens for its pages. The
// view makes each from the class registered for its kind, with one line
// in the class's source beside IMPLEMENT_DYNCREATE:
//
//   REGISTER_REGION_KIND(CCutStockTrend, RegionKind::kStockTrend);
//
// A page opens without a region whose kind has no class yet. A test double
// registers under a class name of its own (KindRegistry.h).

#include <iterator>
#include <vector>

#include "foundation/KindRegistry.h"
#include "platform/base/WinTypes.h"

enum class RegionKind {
    kTechAnalysis,
    kStockTrend,
    kMajorIndexTrend,
    kMajorIndexADLBBI,
    kMulIndex,
    kSHSZIndex,
    kRightPanel,
    kRightBasicInfo,
    kStarField,
    kGann,
};

// What the program knows of each kind, row k for kind k: how many
// regions of the kind a view object holds at once, and whether a view
// linked to another borrows the other's regions of the kind. A new kind
// is its enumerator and its row.
struct RegionKindRow {
    RegionKind kind;
    int slots;
    bool borrowed;
};
inline constexpr RegionKindRow kRegionKindRows[] = {
    {RegionKind::kTechAnalysis, 1, true},
    {RegionKind::kStockTrend, 1, true},
    {RegionKind::kMajorIndexTrend, 1, true},
    {RegionKind::kMajorIndexADLBBI, 1, true},
    {RegionKind::kMulIndex, 2, true},
    {RegionKind::kSHSZIndex, 1, true},
    {RegionKind::kRightPanel, 1, false},
    {RegionKind::kRightBasicInfo, 1, false},
    {RegionKind::kStarField, 1, false},
    {RegionKind::kGann, 1, false},
};

// The first of the kind's slots in a view object's table of regions, and
// the number of slots of all kinds.
constexpr int RegionSlotOf(RegionKind kind) {
    int slot = 0;
    for (const RegionKindRow& row : kRegionKindRows) {
        if (row.kind == kind) break;
        slot += row.slots;
    }
    return slot;
}
constexpr int RegionSlotCount() {
    int slots = 0;
    for (const RegionKindRow& row : kRegionKindRows) slots += row.slots;
    return slots;
}
inline constexpr int kRegionSlotCount = RegionSlotCount();

constexpr bool RegionRowsInKindOrder() {
    for (std::size_t k = 0; k < std::size(kRegionKindRows); ++k) {
        if (kRegionKindRows[k].kind != static_cast<RegionKind>(k)) return false;
    }
    return true;
}
static_assert(RegionRowsInKindOrder(), "row k of kRegionKindRows is kind k");

struct RegionClass {
    LPCTSTR className = nullptr;
    RegionKind kind = RegionKind::kTechAnalysis;
};

using RegionKinds = KindRegistry<RegionClass>;

#define REGISTER_REGION_KIND(class_name, region_kind)                        \
    static const RegionKinds::Registration js_region_kind_##class_name( \
        RegionClass{.className = #class_name, .kind = region_kind})

// The class registered for the kind; null when none.
LPCTSTR RegionClassOf(RegionKind kind);
// The kinds no class is registered for, for the start-up report.
std::vector<RegionKind> KindsWithoutRegionClass();
