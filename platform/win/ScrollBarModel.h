#pragma once
// What a scroll-bar control (SB_CTL) keeps, under the rules of the
// window scroll bars: the page within the range and the position within
// the range less the page. It paints and tracks the control's bar with
// the window bars' painter and tracking, so both look and act alike.

#include "platform/base/Handle.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/detail/ScrollBarState.h"

namespace plat {

class ScrollBarModel {
public:
    // SBM_SETSCROLLINFO: the fields the mask names; returns the position.
    int Set(const SCROLLINFO& info);
    // SBM_GETSCROLLINFO of the control: the track position is the
    // dragged thumb's while it is dragged.
    void Get(HWND control, SCROLLINFO& info) const;
    int Pos() const { return state_.pos; }
    // ESB_ flags; false when nothing changed.
    bool EnableArrows(UINT arrows);
    // The bar over `rect` of the control, pressed parts as they are.
    void Paint(HWND control, HDC hdc, const RECT& rect, bool vertical, bool enabled) const;
    // A press at a screen point on the control: tracked to the release,
    // the parent hearing WM_HSCROLL / WM_VSCROLL.
    static void Track(HWND control, POINT screen);

private:
    detail::ScrollBarState state_;
};

}  // namespace plat
