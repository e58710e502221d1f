/*
 * Chooses a star's image; a chosen falling star gets 94 + 1 = 95.
 */
#include "chart/special/StarRecord.h"

namespace {

constexpr int kFirstStarImage = 91;
constexpr int kFirstRingImage = 94;

}  // namespace

int StarRecord::GetImageIndex() const {
    if (trend > kLevel) return kFirstStarImage;
    return (IsSelected() ? kFirstRingImage : kFirstStarImage) + trend;
}
