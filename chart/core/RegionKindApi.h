#pragma once
// Region kinds: the chart regions a view object opens for its pages. The
// view makes each from the class registered for its kind, with one line
// in the class's source beside IMPLEMENT_DYNCREATE:
//
//   REGISTER_REGION_KIND(CCutStockTrend, RegionKind::kStockTrend);
//
// A page opens without a region whose kind has no class yet. A test double
// registers under a class name of its own (KindRegistry.h).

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
// The classes the program is still to build for kinds without one, by the
// names page files store for them, for the start-up report.
std::vector<LPCTSTR> MissingRegionClasses();
