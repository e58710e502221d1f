/*
 * Runs a scroll bar whose range, page and position live in model_. The SBM_ messages all change it
 * through SetInfo, apart from the arrow states. Keys and presses leave model_ alone here: keys
 * send scroll messages to the parent, and presses go to the model's tracking.
 */
#include "platform/controls/detail/ScrollBarControl.h"

#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {

LRESULT ScrollBarControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnButtonDown(lParam);
    case WM_KEYDOWN: return OnKeyDown(wParam);
    case WM_ENABLE: Redraw(); return 0;
    // Asks a dialog to leave the arrow keys to the bar instead of moving the focus with them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case SBM_SETPOS: return SetPos(static_cast<int>(wParam), lParam != 0);
    case SBM_GETPOS: return model_.Pos();
    case SBM_SETRANGE: return SetRange(static_cast<int>(wParam), static_cast<int>(lParam), false);
    case SBM_SETRANGEREDRAW: return SetRange(static_cast<int>(wParam), static_cast<int>(lParam), true);
    case SBM_GETRANGE: return GetRange(reinterpret_cast<int*>(wParam), reinterpret_cast<int*>(lParam));
    case SBM_ENABLE_ARROWS: return EnableArrows(static_cast<UINT>(wParam));
    case SBM_SETSCROLLINFO: return SetInfo(reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0);
    case SBM_GETSCROLLINFO: return GetInfo(reinterpret_cast<SCROLLINFO*>(lParam));
    // Reports the background as done, so nothing is wiped before WM_PAINT draws the bar.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
        return PaintWith([this](HDC hdc) {
            // Comes before the model paints, so that colours the parent sets in the device context
            // are in place.
            ParentColors(hdc, WM_CTLCOLORSCROLLBAR);
            model_.Paint(hwnd_, hdc, Client(), Vertical(), Enabled());
        });
    default: return Default(message, wParam, lParam);
    }
}

bool ScrollBarControl::Vertical() const { return (Style() & SBS_VERT) != 0; }

// A bar that is a tab stop takes the focus when pressed.
LRESULT ScrollBarControl::OnButtonDown(LPARAM lParam) {
    if ((Style() & WS_TABSTOP) && GetFocus() != hwnd_) SetFocus(hwnd_);
    // Mouse messages carry client coordinates, while tracking takes a screen point.
    POINT screen = MousePoint(lParam);
    ClientToScreen(hwnd_, &screen);
    ScrollBarModel::Track(hwnd_, screen);
    return 0;
}

LRESULT ScrollBarControl::OnKeyDown(WPARAM key) {
    const bool vertical = Vertical();
    // -1 stands for no scrolling; 0 cannot, because it is the value of SB_LINEUP and SB_LINELEFT.
    int code = -1;
    switch (key) {
    // Arrows that run across the bar keep -1 and go to the default handling; the page keys, Home
    // and End work in both directions.
    case VK_UP: code = vertical ? SB_LINEUP : -1; break;
    case VK_DOWN: code = vertical ? SB_LINEDOWN : -1; break;
    case VK_LEFT: code = vertical ? -1 : SB_LINELEFT; break;
    case VK_RIGHT: code = vertical ? -1 : SB_LINERIGHT; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: break;
    }
    if (code < 0) return Default(WM_KEYDOWN, key, 0);
    ScrollParent(code);
    // Closes each key press as the end of a scroll, after the code that says where to go.
    ScrollParent(SB_ENDSCROLL);
    return 0;
}

// The previous position.
LRESULT ScrollBarControl::SetPos(int pos, bool redraw) {
    // Read before SetInfo replaces it, as the caller is owed the old position.
    const int previous = model_.Pos();
    SCROLLINFO info;
    // The mask names the position alone, so the nPos given here is the one field taken over.
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetInfo(&info, redraw);
    return previous;
}

LRESULT ScrollBarControl::SetRange(int min, int max, bool redraw) {
    const int previous = model_.Pos();
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = min;
    info.nMax = max;
    SetInfo(&info, redraw);
    return previous;
}

LRESULT ScrollBarControl::GetRange(int* min, int* max) const {
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    model_.Get(hwnd_, info);
    // Either pointer may be null; that half of the range is then not returned.
    if (min) *min = info.nMin;
    if (max) *max = info.nMax;
    return TRUE;
}

LRESULT ScrollBarControl::SetInfo(const SCROLLINFO* info, bool redraw) {
    // Without a structure nothing changes and the present position is returned.
    if (!info) return model_.Pos();
    const int pos = model_.Set(*info);
    if (redraw) Redraw();
    return pos;
}

LRESULT ScrollBarControl::GetInfo(SCROLLINFO* info) const {
    if (!info) return FALSE;
    model_.Get(hwnd_, *info);
    return TRUE;
}

LRESULT ScrollBarControl::EnableArrows(UINT arrows) {
    // The model answers false when there is nothing to redraw for, and the caller then gets FALSE.
    if (!model_.EnableArrows(arrows)) return FALSE;
    Redraw();
    return TRUE;
}

// The direction chooses the message. The control's handle in lParam tells the parent this bar from
// its own window scroll bars, which send 0 there; the upper word of wParam, the place for a thumb
// position, is 0.
void ScrollBarControl::ScrollParent(int code) const {
    SendMessage(GetParent(hwnd_), Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), 0),
                static_cast<LPARAM>(hwnd_.value));
}

}  // namespace plat::detail
