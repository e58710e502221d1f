/*
 * Answers queries about a palette, describing it by its entry count rather than its entries.
 */
#include "platform/gdi/detail/GdiPalette.h"

#include "platform/gdi/GdiConstants.h"

namespace plat::detail {

UINT GdiPalette::Type() const { return OBJ_PAL; }

int GdiPalette::Describe(int size, void* out) const {
    return DescribeAs(static_cast<WORD>(entries_.size()), size, out);
}

}  // namespace plat::detail
