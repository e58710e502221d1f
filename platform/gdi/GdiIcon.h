#pragma once
// An icon or a cursor: colour pixels, an AND mask of the same size (white
// pixels are transparent) and a hot spot. It shares the object table with
// GDI objects but is none: its type is 0, so DeleteObject refuses it.
// Immutable once made.

#include <memory>

#include "platform/gdi/GdiObjectBase.h"
#include "platform/gdi/RegionData.h"
#include "platform/gdi/Surface.h"

namespace plat {

class GdiIcon : public GdiObjectBase {
public:
    // `standardId` names a system cursor or icon (IDC_ or IDI_ value).
    GdiIcon(std::shared_ptr<Surface> color, std::shared_ptr<Surface> mask, bool isIcon, POINT hotSpot,
            int standardId = 0);

    UINT Type() const override { return 0; }
    int Describe(int, void*) const override { return 0; }

    int Width() const { return color_->Width(); }
    int Height() const { return color_->Height(); }
    const Surface& Color() const { return *color_; }
    const Surface& Mask() const { return *mask_; }
    // The opaque pixels.
    const RegionData& Shape() const { return shape_; }
    bool IsIcon() const { return isIcon_; }
    POINT HotSpot() const { return hotSpot_; }
    int StandardId() const { return standardId_; }

private:
    std::shared_ptr<Surface> color_;
    std::shared_ptr<Surface> mask_;
    RegionData shape_;
    bool isIcon_;
    POINT hotSpot_;
    int standardId_;
};

}  // namespace plat
