/*
 * Computes where the arrows, shaft and thumb of a scroll bar lie, and converts between scroll
 * positions and pixels. The constructor fixes the arrow and thumb lengths; PartRect builds
 * rectangles from them and HitTest searches those same rectangles, so drawing and clicking agree.
 * ThumbStartFor and PositionFor are inverses up to rounding and clamping.
 */
#include "platform/win/detail/ScrollBarGeometry.h"

#include <algorithm>

#include "platform/base/CRect.h"
#include "platform/gdi/SystemMetricsApi.h"

namespace plat::detail {
namespace {

constexpr int kMinThumbLength = 8;

// Positions the thumb can take, less one; 0 when there is nothing to scroll.
long long ThumbSpan(const ScrollBarState& state) {
    // Widened first, as max - min + 1 can overflow an int. A range of 0 to 99 with page 10 gives
    // 100 - 10 = 90; page 0 counts as 1 and gives 99.
    const long long range = static_cast<long long>(state.max) - state.min + 1;
    return std::max(0LL, range - std::max<long long>(state.page, 1));
}

}  // namespace

ScrollBarGeometry::ScrollBarGeometry(const RECT& bar, bool vertical, const ScrollBarState& state, bool enabled)
    : bar_(bar), vertical_(vertical), state_(state) {
    const CRect box(bar);
    const int length = vertical ? box.Height() : box.Width();
    // Half the length at most, so the arrows never overlap. A bar 20 long with a metric of 17 gets
    // two arrows of 10 and no shaft.
    arrow_ = std::max(0, std::min(GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL), length / 2));
    const int shaft = length - 2 * arrow_;
    // Leaving thumbLength_ at 0 is what HasThumb reports as no thumb. The shaft check also keeps
    // the clamp below valid, its lower bound never above its upper.
    if (!enabled || ThumbSpan(state) == 0 || shaft < kMinThumbLength) return;
    const long long range = static_cast<long long>(state.max) - state.min + 1;
    // The thumb takes the page's share of the shaft: a shaft of 200, page 10 and range 100 give
    // 20. Page 0 has no share to show, so the system's thumb size is used.
    const long long proportional = state.page == 0 ? GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB)
                                                   : shaft * static_cast<long long>(state.page) / range;
    thumbLength_ = static_cast<int>(std::clamp<long long>(proportional, kMinThumbLength, shaft));
}

RECT ScrollBarGeometry::Band(int from, int to) const {
    return vertical_ ? RECT{bar_.left, from, bar_.right, to} : RECT{from, bar_.top, to, bar_.bottom};
}

int ScrollBarGeometry::ThumbStartFor(int pos) const {
    const int shaftStart = (vertical_ ? bar_.top : bar_.left) + arrow_;
    const long long span = ThumbSpan(state_);
    if (!HasThumb() || span == 0) return shaftStart;
    const int end = vertical_ ? bar_.bottom : bar_.right;
    const long long travel = end - arrow_ - shaftStart - thumbLength_;
    // Positions outside the range are held at the ends, so the thumb stays within the shaft.
    const long long offset = std::clamp<long long>(static_cast<long long>(pos) - state_.min, 0, span);
    return shaftStart + static_cast<int>(travel * offset / span);
}

int ScrollBarGeometry::PositionFor(int thumbStart) const {
    const int shaftStart = (vertical_ ? bar_.top : bar_.left) + arrow_;
    const int end = vertical_ ? bar_.bottom : bar_.right;
    const long long travel = end - arrow_ - shaftStart - thumbLength_;
    // A thumb that fills the shaft has no travel, and the division below would be by zero.
    if (!HasThumb() || travel <= 0) return state_.min;
    const long long offset = std::clamp<long long>(thumbStart - shaftStart, 0, travel);
    // Adding half the travel rounds to the nearest position. With travel 60, span 90 and offset
    // 31, (2790 + 30) / 60 gives 47, where 2790 / 60 is 46.5.
    return state_.min + static_cast<int>((offset * ThumbSpan(state_) + travel / 2) / travel);
}

RECT ScrollBarGeometry::PartRect(ScrollBarPart part) const {
    const int start = vertical_ ? bar_.top : bar_.left;
    const int end = vertical_ ? bar_.bottom : bar_.right;
    const int thumb = ThumbStartFor(state_.pos);
    switch (part) {
    case ScrollBarPart::LineUp: return Band(start, start + arrow_);
    case ScrollBarPart::LineDown: return Band(end - arrow_, end);
    case ScrollBarPart::Thumb: return HasThumb() ? Band(thumb, thumb + thumbLength_) : RECT{};
    case ScrollBarPart::PageUp: return HasThumb() ? Band(start + arrow_, thumb) : RECT{};
    case ScrollBarPart::PageDown: return HasThumb() ? Band(thumb + thumbLength_, end - arrow_) : RECT{};
    default: return RECT{};
    }
}

ScrollBarPart ScrollBarGeometry::HitTest(POINT pt) const {
    for (ScrollBarPart part : {ScrollBarPart::LineUp, ScrollBarPart::LineDown, ScrollBarPart::Thumb,
                               ScrollBarPart::PageUp, ScrollBarPart::PageDown}) {
        // Parts without a thumb come back as empty rectangles, which contain no point, so a bar
        // with no thumb can only hit its arrows.
        if (CRect(PartRect(part)).PtInRect(pt)) return part;
    }
    return ScrollBarPart::None;
}

}  // namespace plat::detail
