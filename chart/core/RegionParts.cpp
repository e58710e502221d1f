#include "chart/core/RegionParts.h"

namespace {

// Main thread only.
RegionParts*& InstalledRegionParts() {
    static RegionParts* parts = nullptr;
    return parts;
}

}  // namespace

void SetRegionParts(RegionParts* parts) { InstalledRegionParts() = parts; }

RegionParts* GetRegionParts() { return InstalledRegionParts(); }
