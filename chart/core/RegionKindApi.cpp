/*
 * Finds the region class registered for a kind and lists the kinds without one.
 */
#include "chart/core/RegionKindApi.h"

LPCTSTR RegionClassOf(RegionKind kind) {
    const RegionClass* found =
        RegionKinds::Instance().FindLatest([kind](const RegionClass& each) { return each.kind == kind; });
    // An entry whose class name is null also counts as no class.
    return found ? found->className : nullptr;
}

std::vector<RegionKind> KindsWithoutRegionClass() {
    std::vector<RegionKind> missing;
    for (const RegionKindRow& row : kRegionKindRows) {
        if (RegionClassOf(row.kind) == nullptr) missing.push_back(row.kind);
    }
    return missing;
}
