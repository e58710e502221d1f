#include "chart/core/RegionKindApi.h"

namespace {

// Each kind with the class the program builds for it.
constexpr RegionClass kProgramRegionClasses[] = {
    {"CCutTechAnalysis", RegionKind::kTechAnalysis},
    {"CCutStockTrend", RegionKind::kStockTrend},
    {"CCutMajorIndexTrend", RegionKind::kMajorIndexTrend},
    {"CCutMajorIndexADLBBI", RegionKind::kMajorIndexADLBBI},
    {"CCutMulIndex", RegionKind::kMulIndex},
    {"CCutSHSZIndex", RegionKind::kSHSZIndex},
    {"CCutRMainManager", RegionKind::kRightPanel},
    {"CDrawRBasicInfo", RegionKind::kRightBasicInfo},
    {"CCutStarField", RegionKind::kStarField},
    {"CCutGannAnalysis", RegionKind::kGann},
};

}  // namespace

LPCTSTR RegionClassOf(RegionKind kind) {
    const RegionClass* found =
        RegionKinds::Instance().FindLatest([kind](const RegionClass& each) { return each.kind == kind; });
    return found ? found->className : nullptr;
}

std::vector<LPCTSTR> MissingRegionClasses() {
    std::vector<LPCTSTR> missing;
    for (const RegionClass& program : kProgramRegionClasses) {
        if (RegionClassOf(program.kind) == nullptr) missing.push_back(program.className);
    }
    return missing;
}
