/*
 * Reads and changes the coordinate mapping stored in a device context and converts points with it.
 * The public functions pick a getter and setter through member pointers and hand them to shared
 * templates, which find the DC, deal with null arguments and report the old value. The mapping is
 * part of the DC state, so SaveDC and RestoreDC cover it too.
 */
#include "platform/gdi/CoordinateApi.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/detail/DcTable.h"

namespace plat::detail {

// Returns a pointer into the DC's own state, so changes through it take effect directly; null
// means the handle is unknown.
detail::CoordinateMapping* Mapping(HDC hdc) {
    auto* dc = detail::DcTable::Instance().Find(hdc);
    return dc == nullptr ? nullptr : &dc->State().mapping;
}

template <class T>
using Getter = T (detail::CoordinateMapping::*)() const;
using OriginSetter = void (detail::CoordinateMapping::*)(POINT);

// Fails on a null output pointer, unlike Update, where the caller may leave out the previous
// value.
template <class T>
BOOL Get(HDC hdc, T* out, Getter<T> get) {
    auto* mapping = Mapping(hdc);
    if (mapping == nullptr || out == nullptr) return FALSE;
    *out = (mapping->*get)();
    return TRUE;
}

// Hands out the previous value, then applies `change` to the mapping.
// Extents report success even where the mapping mode ignores them.
template <class T, class Change>
BOOL Update(HDC hdc, T* previous, Getter<T> get, Change change) {
    auto* mapping = Mapping(hdc);
    if (mapping == nullptr) return FALSE;
    // Read before the change is applied, or the caller would receive the new value as the old one.
    if (previous != nullptr) *previous = (mapping->*get)();
    change(*mapping);
    return TRUE;
}

// Serves both the Set and the Offset calls. With an origin of (10, 20), a relative move by (5, -5)
// stores (15, 15) and an absolute one stores (5, -5); both report (10, 20) as previous.
BOOL MoveOrigin(HDC hdc, Getter<POINT> get, OriginSetter set, POINT to, LPPOINT previous, bool relative) {
    return Update(hdc, previous, get, [&](detail::CoordinateMapping& m) {
        POINT old = (m.*get)();
        (m.*set)(relative ? POINT{old.x + to.x, old.y + to.y} : to);
    });
}

constexpr Getter<POINT> kWindowOrg = &detail::CoordinateMapping::WindowOrg;
constexpr Getter<POINT> kViewportOrg = &detail::CoordinateMapping::ViewportOrg;
constexpr OriginSetter kSetWindowOrg = &detail::CoordinateMapping::SetWindowOrg;
constexpr OriginSetter kSetViewportOrg = &detail::CoordinateMapping::SetViewportOrg;
constexpr Getter<SIZE> kWindowExt = &detail::CoordinateMapping::WindowExt;
constexpr Getter<SIZE> kViewportExt = &detail::CoordinateMapping::ViewportExt;

BOOL Convert(HDC hdc, LPPOINT points, int count, bool toDevice) {
    auto* mapping = Mapping(hdc);
    // A null array is accepted when there is nothing to convert, so a count of zero succeeds on a
    // valid DC.
    if (mapping == nullptr || (points == nullptr && count > 0)) return FALSE;
    // Points are converted in place, each overwriting its input.
    for (int i = 0; i < count; ++i)
        points[i] = toDevice ? mapping->ToDevice(points[i]) : mapping->ToLogical(points[i]);
    return TRUE;
}

}  // namespace plat::detail

int SetMapMode(HDC hdc, int mode) {
    auto* dc = plat::detail::DcTable::Instance().Find(hdc);
    if (dc == nullptr) return 0;
    auto& mapping = dc->State().mapping;
    // Saved before SetMode can replace it.
    int previous = mapping.Mode();
    const auto& caps = dc->Caps();
    // The resolution is passed along because mapping modes based on physical units need pixels per
    // inch. A refused mode returns 0, the same result as an unknown DC.
    return mapping.SetMode(mode, caps.logPixelsX, caps.logPixelsY) ? previous : 0;
}

int GetMapMode(HDC hdc) {
    auto* mapping = plat::detail::Mapping(hdc);
    return mapping == nullptr ? 0 : mapping->Mode();
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    using namespace plat::detail;
    return MoveOrigin(hdc, kWindowOrg, kSetWindowOrg, {x, y}, previous, false);
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin) {
    using namespace plat::detail;
    return Get(hdc, origin, kWindowOrg);
}

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
    using namespace plat::detail;
    return MoveOrigin(hdc, kWindowOrg, kSetWindowOrg, {dx, dy}, previous, true);
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    using namespace plat::detail;
    return MoveOrigin(hdc, kViewportOrg, kSetViewportOrg, {x, y}, previous, false);
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
    using namespace plat::detail;
    return Get(hdc, origin, kViewportOrg);
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
    using namespace plat::detail;
    return MoveOrigin(hdc, kViewportOrg, kSetViewportOrg, {dx, dy}, previous, true);
}

BOOL SetWindowExtEx(HDC hdc, int cx, int cy, LPSIZE previous) {
    using namespace plat::detail;
    // Reports the old extent and returns TRUE even if the current mode leaves the extent as it is.
    return Update(hdc, previous, kWindowExt, [&](plat::detail::CoordinateMapping& m) { m.SetWindowExt({cx, cy}); });
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE extent) {
    using namespace plat::detail;
    return Get(hdc, extent, kWindowExt);
}

BOOL SetViewportExtEx(HDC hdc, int cx, int cy, LPSIZE previous) {
    using namespace plat::detail;
    return Update(hdc, previous, kViewportExt, [&](plat::detail::CoordinateMapping& m) {
        m.SetViewportExt({cx, cy});
    });
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE extent) {
    using namespace plat::detail;
    return Get(hdc, extent, kViewportExt);
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
    return plat::detail::Convert(hdc, points, count, true);
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
    // The false flag selects the device-to-logical direction; LPtoDP shares the same loop with
    // true.
    return plat::detail::Convert(hdc, points, count, false);
}
