/*
 * Paints a scroll bar from its state and a Look. LookOf fills the Look, adding the pressed part
 * and drag position when the ScrollBarTracker is following that bar. Paint then lays the parts out
 * with ScrollBarGeometry and draws the shaft first, with the other parts over it.
 */
#include "platform/win/detail/ScrollBarPainter.h"

#include "platform/gdi/LookPainter.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/detail/ScrollBarTracker.h"

namespace plat::detail {
namespace {

void DrawArrow(HDC hdc, const ScrollBarGeometry& geometry, const ScrollBarPainter::Look& look, ScrollBarPart part,
               bool disabled) {
    using Direction = LookPainter::Direction;
    const bool up = part == ScrollBarPart::LineUp;
    const Direction direction =
        look.vertical ? (up ? Direction::Up : Direction::Down) : (up ? Direction::Left : Direction::Right);
    UINT state = LookPainter::kNormal;
    if (look.pressed == part) state |= LookPainter::kPushed;
    if (disabled) state |= LookPainter::kDisabled;
    LookPainter::ArrowButton(hdc, geometry.PartRect(part), direction, state);
}

}  // namespace

ScrollBarPainter::Look ScrollBarPainter::LookOf(HWND hwnd, int bar, bool vertical, bool enabled) {
    Look look;
    look.vertical = vertical;
    look.enabled = enabled;
    if (const auto* tracking = ScrollBarTracker::ActiveFor(hwnd, bar)) {
        // Tracking can go on with nothing pressed, in which case no part is drawn pushed.
        look.pressed = tracking->pressed ? tracking->part : ScrollBarPart::None;
        // Points into the tracker's own data, so the Look must be used before tracking ends and
        // not kept.
        if (tracking->part == ScrollBarPart::Thumb) look.trackPos = &tracking->trackPos;
    }
    return look;
}

bool ScrollBarPainter::IsLive(const ScrollBarState& state, bool enabled) {
    // One disabled arrow leaves the bar live; it takes both to remove the thumb.
    return enabled && state.disabledArrows != ESB_DISABLE_BOTH;
}

void ScrollBarPainter::Paint(HDC hdc, const RECT& bar, const ScrollBarState& state, const Look& look) {
    ScrollBarState shown = state;
    // During a drag the thumb follows the pointer in a copy, leaving the stored position alone.
    if (look.trackPos) shown.pos = *look.trackPos;
    const bool live = IsLive(state, look.enabled);
    const ScrollBarGeometry geometry(bar, look.vertical, shown, live);
    LookPainter::ScrollShaft(hdc, bar, LookPainter::kNormal);
    for (ScrollBarPart page : {ScrollBarPart::PageUp, ScrollBarPart::PageDown}) {
        // Without a thumb the page rectangles are empty, so there is no area to darken.
        if (look.pressed == page) LookPainter::ScrollShaft(hdc, geometry.PartRect(page), LookPainter::kPushed);
    }
    if (geometry.HasThumb()) LookPainter::ScrollThumb(hdc, geometry.PartRect(ScrollBarPart::Thumb));
    const bool noThumb = !geometry.HasThumb();
    // Both arrows are greyed when there is no thumb; otherwise each follows its own disable flag.
    DrawArrow(hdc, geometry, look, ScrollBarPart::LineUp, noThumb || (state.disabledArrows & ESB_DISABLE_LTUP));
    DrawArrow(hdc, geometry, look, ScrollBarPart::LineDown, noThumb || (state.disabledArrows & ESB_DISABLE_RTDN));
}

}  // namespace plat::detail
