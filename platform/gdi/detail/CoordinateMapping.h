#pragma once
// The page transform of a device context: device = (logical - window
// origin) * viewport extent / window extent + viewport origin, rounded to
// nearest. The fixed mapping modes take their extents from the device's
// pixels per inch; MM_ISOTROPIC keeps both axes at the same scale.

#include "platform/base/WinStructs.h"

namespace plat::detail {

class CoordinateMapping {
public:
    int Mode() const { return mode_; }
    // Unknown modes are refused.
    bool SetMode(int mode, int logPixelsX, int logPixelsY);

    POINT WindowOrg() const { return windowOrg_; }
    POINT ViewportOrg() const { return viewportOrg_; }
    SIZE WindowExt() const { return windowExt_; }
    SIZE ViewportExt() const { return viewportExt_; }
    void SetWindowOrg(POINT p) { windowOrg_ = p; }
    void SetViewportOrg(POINT p) { viewportOrg_ = p; }
    // Only in MM_ISOTROPIC and MM_ANISOTROPIC; a zero extent is refused.
    bool SetWindowExt(SIZE s);
    bool SetViewportExt(SIZE s);

    POINT ToDevice(POINT logical) const;
    POINT ToLogical(POINT device) const;
    // Rectangles map corner by corner (a flipped axis swaps their order).
    RECT ToDevice(const RECT& logical) const;
    RECT ToLogical(const RECT& device) const;
    // Device length of a logical horizontal length (pen widths).
    int ToDeviceWidth(int logical) const;
    // Device length of a logical vertical length (font heights).
    int ToDeviceHeight(int logical) const;
    // Logical lengths of device lengths (text extents).
    int ToLogicalWidth(int device) const;
    int ToLogicalHeight(int device) const;

private:
    bool HasExtents() const { return mode_ == 7 || mode_ == 8; }
    void KeepIsotropic();

    int mode_ = 1;
    POINT windowOrg_{};
    POINT viewportOrg_{};
    SIZE windowExt_{1, 1};
    SIZE viewportExt_{1, 1};
};

}  // namespace plat::detail
