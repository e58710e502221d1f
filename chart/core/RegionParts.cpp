#include "chart/core/RegionParts.h"

#include "chart/core/CKxDrawObj.h"

namespace {

// Main thread only.
RegionParts*& InstalledRegionParts() {
    static RegionParts* parts = nullptr;
    return parts;
}

}  // namespace

std::unique_ptr<CKxDrawObj> RegionParts::MakeHintBox() { return nullptr; }

std::unique_ptr<CKxDrawObj> RegionParts::MakeDataBox(CKxView*, int) { return nullptr; }

void SetRegionParts(RegionParts* parts) { InstalledRegionParts() = parts; }

RegionParts* GetRegionParts() { return InstalledRegionParts(); }
