#pragma once
// The "ScrollBar" class: a scroll bar as a control, drawn, hit and
// tracked as the window scroll bars are. A press tracks it (the parent
// hears WM_HSCROLL / WM_VSCROLL with the control in lParam); with the
// focus the arrows, the page keys, Home and End scroll it the same way.
// SetScrollInfo, GetScrollInfo, EnableScrollBar and the rest reach it
// with SB_CTL through its SBM_ messages.

#include "platform/controls/ControlWindow.h"
#include "platform/controls/ScrollBarConstants.h"
#include "platform/win/ScrollBarModel.h"

namespace plat::detail {

class ScrollBarControl : public ControlWindow {
public:
    explicit ScrollBarControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool Vertical() const;

    LRESULT OnButtonDown(LPARAM lParam);
    LRESULT OnKeyDown(WPARAM key);
    LRESULT SetPos(int pos, bool redraw);
    LRESULT SetRange(int min, int max, bool redraw);
    LRESULT GetRange(int* min, int* max) const;
    LRESULT SetInfo(const SCROLLINFO* info, bool redraw);
    LRESULT GetInfo(SCROLLINFO* info) const;
    LRESULT EnableArrows(UINT arrows);
    void ScrollParent(int code) const;

    ScrollBarModel model_;
};

}  // namespace plat::detail
