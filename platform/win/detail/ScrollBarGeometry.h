#pragma once
// The parts of a scroll bar in its rectangle: an arrow button at each end
// (square, or sharing a bar too short for two squares), the shaft between
// them, and in the shaft the thumb, whose length shows the page against
// the range and whose place shows the position. The same for window bars
// and scroll-bar controls.

#include "platform/base/WinStructs.h"
#include "platform/win/detail/ScrollBarState.h"

namespace plat::detail {

enum class ScrollBarPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

class ScrollBarGeometry {
public:
    // A disabled bar (or one with nothing to scroll) has no thumb.
    ScrollBarGeometry(const RECT& bar, bool vertical, const ScrollBarState& state, bool enabled);

    bool Vertical() const { return vertical_; }
    bool HasThumb() const { return thumbLength_ > 0; }
    RECT PartRect(ScrollBarPart part) const;
    ScrollBarPart HitTest(POINT pt) const;
    // The thumb's leading edge along the bar, and the position that puts it
    // at a given leading edge (clamped to the shaft).
    int ThumbStartFor(int pos) const;
    int PositionFor(int thumbStart) const;
    // The coordinate of a point along the bar.
    int Along(POINT pt) const { return vertical_ ? pt.y : pt.x; }

private:
    // A band across the bar between two coordinates along it.
    RECT Band(int from, int to) const;

    RECT bar_;
    bool vertical_;
    ScrollBarState state_;
    int arrow_ = 0;
    int thumbLength_ = 0;
};

}  // namespace plat::detail
