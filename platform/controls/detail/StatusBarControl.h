#pragma once
// The "msctls_statusbar32" class: a row of panes along the bottom of its
// parent, each up to the right edge SB_SETPARTS gave it (the last may
// reach the end), showing a text (with tabs: left, centred and right
// parts) in a sunken frame, a raised one (SBT_POPOUT) or none
// (SBT_NOBORDERS), or drawn by the owner (SBT_OWNERDRAW, WM_DRAWITEM
// with the pane as item). In simple mode one pane covers the bar. With
// SBARS_SIZEGRIP the lower right corner is a grip that sizes the
// top-level window. Clicks on panes are told as NM_CLICK, NM_DBLCLK and
// NM_RCLICK. Unless CCS_NORESIZE it sits along its parent's bottom edge
// (CCS_TOP: the top), as high as its font asks (SB_SETMINHEIGHT more).

#include <string>
#include <vector>

#include "platform/controls/ControlWindow.h"
#include "platform/controls/StatusBarConstants.h"

namespace plat::detail {

class StatusBarControl : public ControlWindow {
public:
    explicit StatusBarControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Pane {
        // The right edge; -1 reaches the end of the bar.
        int right = -1;
        std::string text;
        UINT flags = 0;
        // An owner-drawn pane's data.
        LPARAM data = 0;
    };

    // The pane a message names; null when there is none.
    Pane* PaneAt(int index);
    const Pane* PaneAt(int index) const;
    LRESULT SetText(WPARAM wParam, LPARAM lParam);
    LRESULT GetText(int index, LPSTR buffer) const;
    LRESULT SetParts(int count, const int* rights);
    LRESULT GetParts(int count, int* rights) const;
    LRESULT GetRect(int index, RECT* rect) const;
    LRESULT SetSimple(bool simple);
    // Places the bar along its parent's edge, as high as it needs.
    LRESULT AutoSize();
    int Height() const;

    // A pane's rectangle in client coordinates, frame included.
    CRect PaneRect(int index) const;
    int PaneCount() const;
    bool GripShown() const;
    CRect GripRect() const;
    // The pane at a client point, -1 for none.
    int PaneHit(POINT point) const;
    LRESULT NotifyMouse(UINT code, POINT point) const;
    LRESULT HitTest(POINT screen) const;
    // Presses on the grip size the top-level window.
    LRESULT ForwardGrip(UINT message, WPARAM wParam, LPARAM lParam) const;

    void Paint(HDC hdc) const;
    void PaintPane(HDC hdc, int index, const Pane& pane) const;

    std::vector<Pane> panes_{Pane{}};
    Pane simplePane_;
    bool simple_ = false;
    int minHeight_ = 0;
};

}  // namespace plat::detail
