/*
 * Draws a group of title buttons inside a menu bar and routes the bar's mouse messages to them.
 * Paint loads the group and sets its area, so it has to run before OnMouse can find a button; the
 * return value of OnMouse tells whether the message was used up.
 */
#include "shell/MenuBarTitleButtons.h"

#include "platform/afx/CWnd.h"
#include "platform/win/WinMessages.h"

namespace {

constexpr char kMenuBarSection[] = "Top";
// The group's area is handed over as the menu bar does (orientation 0).
constexpr int kMenuBarOrientation = 0;

}  // namespace

void MenuBarTitleButtons::Paint(CDC& dc, const CRect& area) {
    if (!loaded_) {
        group_.LoadButtonGroup(kMenuBarSection);
        loaded_ = true;
    }
    group_.SetGroupArea(area.left, area.top, area.right, area.bottom, kMenuBarOrientation);
    // Centred in the bar's height, whatever offset the orientation keeps.
    group_.SetVerticalOffset((area.Height() - group_.ButtonSize().cy) / 2);
    group_.DrawGroupRightToLeft(&dc, area.left, area.top, area.right);
}

bool MenuBarTitleButtons::OnMouse(UINT message, CPoint point) {
    if (!loaded_) return false;
    switch (message) {
    // Answers false so that the move still reaches the bar's own handling.
    case WM_MOUSEMOVE: group_.TrackGroupPointer(point, bar_); return false;
    case WM_MOUSELEAVE:
        if (group_.ClearPointer()) bar_->Invalidate(FALSE);
        return false;
    case WM_LBUTTONDOWN:
        if (TitleButton* button = group_.HitTestGroup(point)) {
            // The action gets the button's lower left corner in screen coordinates.
            CPoint corner(button->rect.left, button->rect.bottom);
            bar_->ClientToScreen(&corner);
            button->RunButtonAction(main_, corner.x, corner.y);
            return true;
        }
        return false;
    case WM_LBUTTONDBLCLK: return group_.HitTestGroup(point) != nullptr;
    default: return false;
    }
}
