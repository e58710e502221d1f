/*
 * Implements the region calls as thin steps over handles: a call finds the shared GdiRegion behind
 * its HRGN, works on the RegionData inside and stores any result back with SetData. The set
 * arithmetic itself stays in RegionData, and new handles come from CreateRgnFromData. The
 * int-returning calls answer with the kind of the resulting region, or ERROR when a handle is
 * unknown; the BOOL ones answer FALSE.
 */
#include "platform/gdi/Regions.h"

#include <algorithm>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/GdiRegion.h"
#include "platform/gdi/PolygonFill.h"

namespace plat::regions_detail {

// Polygon regions are computed within this square; nothing drawable lies
// beyond it.
constexpr int kRegionReach = 1 << 16;

std::shared_ptr<GdiRegion> Find(HRGN region) {
    return GdiObjectTable::Instance().FindAs<GdiRegion>(region.value);
}

// The RegionData constructor makes an empty set from a reversed rectangle, so the corners are
// sorted first: (10, 20, 0, 5) becomes left 0, top 5, right 10, bottom 20.
RegionData OrderedRect(int left, int top, int right, int bottom) {
    return RegionData(
        RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
}

}  // namespace plat::regions_detail

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return plat::CreateRgnFromData(plat::regions_detail::OrderedRect(left, top, right, bottom));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect == nullptr ? nullptr : CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if (points == nullptr || count < 3 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
    constexpr int reach = plat::regions_detail::kRegionReach;
    std::vector<POINT> list(points, points + count);
    return plat::CreateRgnFromData(plat::FillPolygon(list, fillMode, RECT{-reach, -reach, reach, reach}));
}

// The result is built completely before it replaces the destination's data, so the destination may
// also be a source. When ERROR is returned the destination keeps its old pixels.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
    auto target = plat::regions_detail::Find(destination);
    auto a = plat::regions_detail::Find(source1);
    if (!target || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    // A copy needs no second source, so source2 is looked up only after this branch and may be
    // null here.
    if (mode == RGN_COPY) {
        target->SetData(a->Data());
        return target->Data().Kind();
    }
    auto b = plat::regions_detail::Find(source2);
    if (!b) return ERROR;
    // Listed in the order of the RGN_ modes from RGN_AND up; RGN_DIFF is 4, so 4 - 1 picks the
    // last entry.
    constexpr plat::RegionData::Op ops[] = {plat::RegionData::Op::And, plat::RegionData::Op::Or,
                                            plat::RegionData::Op::Xor, plat::RegionData::Op::Diff};
    target->SetData(a->Data().Combine(b->Data(), ops[mode - RGN_AND]));
    return target->Data().Kind();
}

BOOL EqualRgn(HRGN a, HRGN b) {
    auto ra = plat::regions_detail::Find(a), rb = plat::regions_detail::Find(b);
    return ra && rb && ra->Data() == rb->Data();
}

int OffsetRgn(HRGN region, int dx, int dy) {
    auto r = plat::regions_detail::Find(region);
    if (!r) return ERROR;
    plat::RegionData moved = r->Data();
    moved.Offset(dx, dy);
    r->SetData(std::move(moved));
    return r->Data().Kind();
}

int GetRgnBox(HRGN region, LPRECT box) {
    auto r = plat::regions_detail::Find(region);
    if (!r || box == nullptr) return ERROR;
    *box = r->Data().Bounds();
    return r->Data().Kind();
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    auto r = plat::regions_detail::Find(region);
    if (!r) return FALSE;
    r->SetData(plat::regions_detail::OrderedRect(left, top, right, bottom));
    return TRUE;
}

BOOL PtInRegion(HRGN region, int x, int y) {
    auto r = plat::regions_detail::Find(region);
    return r && r->Data().Contains(x, y);
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    auto r = plat::regions_detail::Find(region);
    if (!r || rect == nullptr) return FALSE;
    RECT ordered =
        plat::regions_detail::OrderedRect(rect->left, rect->top, rect->right, rect->bottom).Bounds();
    return r->Data().Intersects(ordered);
}

namespace plat {

HRGN CreateRgnFromData(const RegionData& data) {
    return HRGN(GdiObjectTable::Instance().Add(std::make_shared<GdiRegion>(data)));
}

// Returns a copy; an unknown handle gives the same empty set as an empty region does.
RegionData GetRgnData(HRGN region) {
    auto r = regions_detail::Find(region);
    return r ? r->Data() : RegionData();
}

}  // namespace plat
