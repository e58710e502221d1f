#include "platform/gdi/detail/GdiRegion.h"

#include "platform/gdi/GdiConstants.h"

namespace plat::detail {

UINT GdiRegion::Type() const { return OBJ_REGION; }

// Regions have no GetObject description.
int GdiRegion::Describe(int, void*) const { return 0; }

}  // namespace plat::detail
