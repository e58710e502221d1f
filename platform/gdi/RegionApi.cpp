/*
 * Wraps RegionData values in handles. Each call looks its handles up in the object table, computes
 * on the data inside, and stores the outcome back or reports on it. Creating functions all end in
 * CreateRgnFromData, which registers a new object. Unknown handles give ERROR, FALSE or an empty
 * region, depending on the return type.
 */
#include "platform/gdi/RegionApi.h"

#include <algorithm>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/detail/GdiRegion.h"
#include "platform/gdi/detail/PolygonFill.h"

namespace plat::detail {

// Polygon regions are computed within this square; nothing drawable lies
// beyond it.
constexpr int kRegionReach = 1 << 16;

std::shared_ptr<detail::GdiRegion> FindRegion(HRGN region) {
    return GdiObjectTable::Instance().FindAs<detail::GdiRegion>(region.value);
}

// Swapped edges are sorted, so (10, 20, 4, 5) becomes left 4, top 5, right 10, bottom 20. Equal
// edges give an empty region.
RegionData OrderedRect(int left, int top, int right, int bottom) {
    return RegionData(
        RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
}

}  // namespace plat::detail

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return plat::CreateRgnFromData(plat::detail::OrderedRect(left, top, right, bottom));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect == nullptr ? nullptr : CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    // The count is checked before the points are copied, so a negative count never reaches the
    // vector.
    if (points == nullptr || count < 3 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
    constexpr int reach = plat::detail::kRegionReach;
    std::vector<POINT> list(points, points + count);
    return plat::CreateRgnFromData(plat::detail::FillPolygon(list, fillMode, RECT{-reach, -reach, reach, reach}));
}

// The result is computed in full before it is stored, so for the combining modes `destination` may
// also be one of the sources. On ERROR the destination keeps its old contents.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
    auto target = plat::detail::FindRegion(destination);
    auto a = plat::detail::FindRegion(source1);
    if (!target || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    // Handled before source2 is looked up, since a copy may be given any second handle. It also
    // keeps RGN_COPY from indexing past the four entries of `ops`.
    if (mode == RGN_COPY) {
        target->SetData(a->Data());
        return target->Data().Kind();
    }
    auto b = plat::detail::FindRegion(source2);
    if (!b) return ERROR;
    // Must follow the numeric order of the RGN_ codes: RGN_AND gives index 0 and RGN_DIFF index 3.
    constexpr plat::RegionData::Op ops[] = {plat::RegionData::Op::And, plat::RegionData::Op::Or,
                                            plat::RegionData::Op::Xor, plat::RegionData::Op::Diff};
    target->SetData(a->Data().Combine(b->Data(), ops[mode - RGN_AND]));
    return target->Data().Kind();
}

BOOL EqualRgn(HRGN a, HRGN b) {
    auto ra = plat::detail::FindRegion(a), rb = plat::detail::FindRegion(b);
    return ra && rb && ra->Data() == rb->Data();
}

int OffsetRgn(HRGN region, int dx, int dy) {
    auto r = plat::detail::FindRegion(region);
    if (!r) return ERROR;
    // The move is made on a copy, which then replaces the object's data through SetData.
    plat::RegionData moved = r->Data();
    moved.Offset(dx, dy);
    r->SetData(std::move(moved));
    return r->Data().Kind();
}

// An empty region still succeeds: the box is all zeros and the result is NULLREGION.
int GetRgnBox(HRGN region, LPRECT box) {
    auto r = plat::detail::FindRegion(region);
    if (!r || box == nullptr) return ERROR;
    *box = r->Data().Bounds();
    return r->Data().Kind();
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    auto r = plat::detail::FindRegion(region);
    if (!r) return FALSE;
    r->SetData(plat::detail::OrderedRect(left, top, right, bottom));
    return TRUE;
}

BOOL PtInRegion(HRGN region, int x, int y) {
    auto r = plat::detail::FindRegion(region);
    return r && r->Data().Contains(x, y);
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    auto r = plat::detail::FindRegion(region);
    if (!r || rect == nullptr) return FALSE;
    // Contains-style tests need ordered edges, so the caller's rectangle goes through OrderedRect
    // and back.
    RECT ordered =
        plat::detail::OrderedRect(rect->left, rect->top, rect->right, rect->bottom).Bounds();
    return r->Data().Intersects(ordered);
}

namespace plat {

HRGN CreateRgnFromData(const RegionData& data) {
    return HRGN(GdiObjectTable::Instance().Add(std::make_shared<detail::GdiRegion>(data)));
}

RegionData GetRgnData(HRGN region) {
    auto r = detail::FindRegion(region);
    return r ? r->Data() : RegionData();
}

}  // namespace plat
