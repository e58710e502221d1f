/*
 * Identifies a pen and passes its stored LOGPEN to DescribeAs when described.
 */
#include "platform/gdi/detail/GdiPen.h"

#include "platform/gdi/GdiConstants.h"

namespace plat::detail {

UINT GdiPen::Type() const { return OBJ_PEN; }

int GdiPen::Describe(int size, void* out) const { return DescribeAs(pen_, size, out); }

}  // namespace plat::detail
