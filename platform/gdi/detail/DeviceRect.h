#pragma once
// Rectangles in device pixels: empty when their width or height is not
// positive.

#include <algorithm>

#include "platform/base/WinStructs.h"

namespace plat::detail {

inline bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Grows box to take in add; an empty rectangle adds nothing.
inline void Unite(RECT& box, const RECT& add) {
    if (IsEmpty(add)) return;
    box = IsEmpty(box) ? add
                       : RECT{std::min(box.left, add.left), std::min(box.top, add.top),
                              std::max(box.right, add.right), std::max(box.bottom, add.bottom)};
}

}  // namespace plat::detail
