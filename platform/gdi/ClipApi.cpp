/*
 * Changes and queries the clip of a device context. Edits combine the present clip with a
 * rectangle or region, store the result in the DC state and call ClipChanged, after which the kind
 * of the effective clip is returned. The stored clip is optional and in device coordinates, so
 * logical input passes through the DC's mapping first.
 */
#include "platform/gdi/ClipApi.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/detail/DcTable.h"
#include "platform/gdi/detail/GdiRegion.h"

namespace plat::detail {

// The current clip, or the whole device area when there is none.
RegionData Current(detail::DeviceContext& dc) { return dc.State().clip ? *dc.State().clip : dc.DeviceArea(); }

// ClipChanged has to follow the store and precede the Clip() call, so that the kind returned
// belongs to the new clip.
int SetClip(detail::DeviceContext& dc, std::optional<RegionData> clip) {
    dc.State().clip = std::move(clip);
    dc.ClipChanged();
    return dc.Clip().Kind();
}

int CombineWithRect(HDC hdc, const RECT& logical, RegionData::Op op) {
    auto* dc = FindDc(hdc);
    if (dc == nullptr) return ERROR;
    // Converted to ordered device coordinates first, since the clip it is combined with is in
    // device units.
    RegionData rect(dc->ToDeviceOrdered(logical));
    return SetClip(*dc, Current(*dc).Combine(rect, op));
}

RegionData::Op ToOp(int mode) {
    switch (mode) {
        case RGN_AND: return RegionData::Op::And;
        case RGN_OR: return RegionData::Op::Or;
        case RGN_XOR: return RegionData::Op::Xor;
        // Stands for RGN_DIFF: the caller has already checked the range and handled RGN_COPY.
        default: return RegionData::Op::Diff;
    }
}

}  // namespace plat::detail

int GetClipBox(HDC hdc, LPRECT rect) {
    auto* dc = plat::detail::FindDc(hdc);
    if (dc == nullptr || rect == nullptr) return ERROR;
    // An empty clip yields an all-zero rectangle, not converted bounds, which a shifted origin
    // could make nonzero.
    const auto& clip = dc->Clip();
    *rect = clip.IsEmpty() ? RECT{} : dc->State().mapping.ToLogical(clip.Bounds());
    return clip.Kind();
}

int SelectClipRgn(HDC hdc, HRGN region) { return ExtSelectClipRgn(hdc, region, RGN_COPY); }

int ExtSelectClipRgn(HDC hdc, HRGN region, int mode) {
    auto* dc = plat::detail::FindDc(hdc);
    if (dc == nullptr || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    // Only RGN_COPY gives a null region a meaning, namely removing the clip; the combining modes
    // need a real one.
    if (!region) return mode == RGN_COPY ? plat::detail::SetClip(*dc, std::nullopt) : ERROR;
    auto object = plat::GdiObjectTable::Instance().FindAs<plat::detail::GdiRegion>(region.value);
    if (!object) return ERROR;
    if (mode == RGN_COPY) return plat::detail::SetClip(*dc, object->Data());
    auto combined =
        plat::detail::Current(*dc).Combine(object->Data(), plat::detail::ToOp(mode));
    return plat::detail::SetClip(*dc, std::move(combined));
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return plat::detail::CombineWithRect(hdc, {left, top, right, bottom}, plat::RegionData::Op::And);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return plat::detail::CombineWithRect(hdc, {left, top, right, bottom},
                                                  plat::RegionData::Op::Diff);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    auto* dc = plat::detail::FindDc(hdc);
    if (dc == nullptr) return ERROR;
    if (dc->State().clip) {
        const auto& m = dc->State().mapping;
        // The offset is logical, so two points are converted and subtracted to cancel the origins.
        // At two pixels per unit and a viewport origin of 10, x = 0 maps to 10 and x = 5 to 20, a
        // shift of 10.
        POINT a = m.ToDevice(POINT{0, 0}), b = m.ToDevice(POINT{dx, dy});
        dc->State().clip->Offset(b.x - a.x, b.y - a.y);
        dc->ClipChanged();
    }
    return dc->Clip().Kind();
}

int GetClipRgn(HDC hdc, HRGN region) {
    auto* dc = plat::detail::FindDc(hdc);
    auto object = plat::GdiObjectTable::Instance().FindAs<plat::detail::GdiRegion>(region.value);
    if (dc == nullptr || !object) return -1;
    // With no clip set, the caller's region keeps its old contents.
    if (!dc->State().clip) return 0;
    object->SetData(*dc->State().clip);
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
    auto* dc = plat::detail::FindDc(hdc);
    if (dc == nullptr) return FALSE;
    POINT p = dc->State().mapping.ToDevice(POINT{x, y});
    return dc->Clip().Contains(p.x, p.y);
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
    auto* dc = plat::detail::FindDc(hdc);
    if (dc == nullptr || rect == nullptr) return FALSE;
    return dc->Clip().Intersects(dc->ToDeviceOrdered(*rect));
}
