#include "platform/gdi/detail/DamageAreas.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "platform/gdi/detail/DeviceRect.h"

namespace plat::detail {
namespace {

std::int64_t Area(const RECT& r) {
    return static_cast<std::int64_t>(r.right - r.left) * static_cast<std::int64_t>(r.bottom - r.top);
}

RECT United(RECT box, const RECT& add) {
    Unite(box, add);
    return box;
}

// What the box around both covers beyond the two.
std::int64_t Growth(const RECT& area, const RECT& add) { return Area(United(area, add)) - Area(area) - Area(add); }

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Contains(const RECT& area, const RECT& inner) {
    return area.left <= inner.left && area.top <= inner.top && inner.right <= area.right && inner.bottom <= area.bottom;
}

}  // namespace

void DamageAreas::Add(const RECT& rect) {
    if (IsEmpty(rect)) return;
    // Much drawing lands where the DC drew before (the pixels of a dotted
    // line, a text over its cell's fill): nothing to merge then.
    for (const RECT& area : areas_) {
        if (Contains(area, rect)) return;
    }
    RECT added = rect;
    // A merged area may now reach another: merge until none does.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < areas_.size(); ++i) {
            if (Growth(areas_[i], added) > 0 && !Overlap(areas_[i], added)) continue;
            Unite(added, areas_[i]);
            areas_[i] = areas_.back();
            areas_.pop_back();
            merged = true;
            break;
        }
    }
    if (areas_.size() < kMaxAreas) {
        areas_.push_back(added);
        return;
    }
    std::size_t least = 0;
    std::int64_t leastGrowth = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        const std::int64_t growth = Growth(areas_[i], added);
        if (growth < leastGrowth) {
            least = i;
            leastGrowth = growth;
        }
    }
    const RECT grown = United(areas_[least], added);
    areas_[least] = areas_.back();
    areas_.pop_back();
    Add(grown);
}

std::vector<RECT> DamageAreas::Take() { return std::exchange(areas_, {}); }

RECT DamageAreas::TakeBounds() {
    RECT bounds{};
    for (const RECT& area : Take()) Unite(bounds, area);
    return bounds;
}

}  // namespace plat::detail
