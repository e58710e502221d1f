#include "platform/gdi/detail/CoordinateMapping.h"

#include <cstdlib>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/detail/GdiLimits.h"

namespace plat::detail {

// value * num / den rounded half away from zero.
long long ScaleRounded(long long value, long long num, long long den) {
    long long product = value * num;
    long long half = std::llabs(den) / 2;
    bool negative = (product < 0) != (den < 0);
    long long magnitude = (std::llabs(product) + half) / std::llabs(den);
    return negative ? -magnitude : magnitude;
}

// The size of a length scaled by num / den.
int Length(long long v, long long num, long long den) {
    return ClampCoord(std::llabs(ScaleRounded(v, num, den)));
}

int Map(long long v, long long fromOrg, long long toOrg, long long num, long long den) {
    // Equal extents (MM_TEXT, what nearly all drawing uses) only move the
    // point: no division.
    if (num == den) return ClampCoord(v - fromOrg + toOrg);
    return ClampCoord(ScaleRounded(v - fromOrg, num, den) + toOrg);
}

bool CoordinateMapping::SetMode(int mode, int logPixelsX, int logPixelsY) {
    int units = 0;
    switch (mode) {
        case MM_TEXT: windowExt_ = viewportExt_ = {1, 1}; break;
        case MM_LOMETRIC: units = 254; break;
        case MM_HIMETRIC: units = 2540; break;
        case MM_LOENGLISH: units = 100; break;
        case MM_HIENGLISH: units = 1000; break;
        case MM_TWIPS: units = 1440; break;
        case MM_ISOTROPIC:
            // Entering from MM_TEXT starts from the metric scale.
            if (mode_ == MM_TEXT) {
                windowExt_ = {254, 254};
                viewportExt_ = {logPixelsX, -logPixelsY};
            }
            break;
        case MM_ANISOTROPIC: break;
        default: return false;
    }
    if (units != 0) {
        windowExt_ = {units, units};
        viewportExt_ = {logPixelsX, -logPixelsY};
    }
    mode_ = mode;
    if (mode_ == MM_ISOTROPIC) KeepIsotropic();
    return true;
}

bool CoordinateMapping::SetWindowExt(SIZE s) {
    if (!HasExtents() || s.cx == 0 || s.cy == 0) return false;
    windowExt_ = s;
    if (mode_ == MM_ISOTROPIC) KeepIsotropic();
    return true;
}

bool CoordinateMapping::SetViewportExt(SIZE s) {
    if (!HasExtents() || s.cx == 0 || s.cy == 0) return false;
    viewportExt_ = s;
    if (mode_ == MM_ISOTROPIC) KeepIsotropic();
    return true;
}

// Shrinks the viewport extent of the axis with the larger scale.
void CoordinateMapping::KeepIsotropic() {
    long long wx = std::llabs(windowExt_.cx), wy = std::llabs(windowExt_.cy);
    long long vx = std::llabs(viewportExt_.cx), vy = std::llabs(viewportExt_.cy);
    if (vx * wy > vy * wx) {
        long long fitted = detail::ScaleRounded(vy, wx, wy);
        viewportExt_.cx = static_cast<LONG>(viewportExt_.cx < 0 ? -fitted : fitted);
    } else if (vx * wy < vy * wx) {
        long long fitted = detail::ScaleRounded(vx, wy, wx);
        viewportExt_.cy = static_cast<LONG>(viewportExt_.cy < 0 ? -fitted : fitted);
    }
}

POINT CoordinateMapping::ToDevice(POINT p) const {
    return {detail::Map(p.x, windowOrg_.x, viewportOrg_.x, viewportExt_.cx, windowExt_.cx),
            detail::Map(p.y, windowOrg_.y, viewportOrg_.y, viewportExt_.cy, windowExt_.cy)};
}

POINT CoordinateMapping::ToLogical(POINT p) const {
    if (viewportExt_.cx == 0 || viewportExt_.cy == 0) return p;
    return {detail::Map(p.x, viewportOrg_.x, windowOrg_.x, windowExt_.cx, viewportExt_.cx),
            detail::Map(p.y, viewportOrg_.y, windowOrg_.y, windowExt_.cy, viewportExt_.cy)};
}

RECT CoordinateMapping::ToDevice(const RECT& r) const {
    POINT a = ToDevice(POINT{r.left, r.top}), b = ToDevice(POINT{r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}

RECT CoordinateMapping::ToLogical(const RECT& r) const {
    POINT a = ToLogical(POINT{r.left, r.top}), b = ToLogical(POINT{r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}

int CoordinateMapping::ToDeviceWidth(int logical) const {
    return detail::Length(logical, viewportExt_.cx, windowExt_.cx);
}

int CoordinateMapping::ToDeviceHeight(int logical) const {
    return detail::Length(logical, viewportExt_.cy, windowExt_.cy);
}

int CoordinateMapping::ToLogicalWidth(int device) const {
    return detail::Length(device, windowExt_.cx, viewportExt_.cx);
}

int CoordinateMapping::ToLogicalHeight(int device) const {
    return detail::Length(device, windowExt_.cy, viewportExt_.cy);
}

}  // namespace plat::detail
