#pragma once
// The pixels a DC touched, as a few rectangles rather than one box: a
// changed cell redrawn with its row's heading would otherwise send the
// whole row between them to the screen. Rectangles that overlap, or
// whose box covers no more than they do apart, are merged; past kMaxAreas
// a new one joins the area it grows least.

#include <cstddef>
#include <vector>

#include "platform/base/WinStructs.h"

namespace plat::detail {

class DamageAreas {
public:
    static constexpr std::size_t kMaxAreas = 4;

    void Add(const RECT& rect);
    // The rectangles so far, none overlapping another; emptied.
    std::vector<RECT> Take();
    // The box around them all; emptied.
    RECT TakeBounds();

private:
    std::vector<RECT> areas_;
};

}  // namespace plat::detail
