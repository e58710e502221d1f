/*
 * Passes a scroll-bar control's requests to one stored state, and to the painter and tracker,
 * naming the bar as SB_CTL.
 */
#include "platform/win/ScrollBarModel.h"

#include <utility>

#include "platform/win/detail/ScrollBarPainter.h"
#include "platform/win/detail/ScrollBarTracker.h"

namespace plat {

int ScrollBarModel::Set(const SCROLLINFO& info) {
    state_.Apply(info);
    return state_.pos;
}

void ScrollBarModel::Get(HWND control, SCROLLINFO& info) const {
    // Null unless this control's bar is being tracked, and then CopyTo gets no drag position.
    const auto* tracking = detail::ScrollBarTracker::ActiveFor(control, SB_CTL);
    state_.CopyTo(info, tracking ? &tracking->trackPos : nullptr);
}

// Stores the flags even when equal; only the answer depends on the old ones.
bool ScrollBarModel::EnableArrows(UINT arrows) { return std::exchange(state_.disabledArrows, arrows) != arrows; }

void ScrollBarModel::Paint(HWND control, HDC hdc, const RECT& rect, bool vertical, bool enabled) const {
    detail::ScrollBarPainter::Paint(hdc, rect, state_, detail::ScrollBarPainter::LookOf(control, SB_CTL, vertical, enabled));
}

void ScrollBarModel::Track(HWND control, POINT screen) { detail::ScrollBarTracker(control, SB_CTL, screen).Run(); }

}  // namespace plat
