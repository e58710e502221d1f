/*
 * Computes the opaque region once, from mask pixels that are not white under kPixelMask; mask_
 * must be non-null and stay declared before shape_, which reads it.
 */
#include "platform/gdi/GdiIcon.h"

#include "platform/gdi/detail/MaskedImages.h"

namespace plat {

GdiIcon::GdiIcon(std::shared_ptr<Surface> color, std::shared_ptr<Surface> mask, bool isIcon, POINT hotSpot,
                 int standardId)
    : color_(std::move(color)),
      mask_(std::move(mask)),
      shape_(detail::ImageShape(*mask_, mask_->Bounds(), [](Pixel p) { return (p & kPixelMask) != kWhitePixel; })),
      isIcon_(isIcon),
      hotSpot_(hotSpot),
      standardId_(standardId) {}

}  // namespace plat
