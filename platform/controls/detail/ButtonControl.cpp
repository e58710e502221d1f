#include "platform/controls/detail/ButtonControl.h"

#include "platform/controls/ButtonConstants.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"

namespace plat::detail {

LRESULT ButtonControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN: return OnButtonDown();
    case WM_LBUTTONDBLCLK: return OnDoubleClick();
    case WM_MOUSEMOVE: return OnMouseMove(lParam);
    case WM_LBUTTONUP: return OnRelease(Client().PtInRect({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
    case WM_CAPTURECHANGED: return OnCaptureChanged();
    case WM_KEYDOWN: return OnKeyDown(wParam);
    case WM_KEYUP: return OnKeyUp(wParam);
    case WM_SETFOCUS: return OnFocus(true);
    case WM_KILLFOCUS: return OnFocus(false);
    case WM_ENABLE: Redraw(); return 0;
    case WM_GETDLGCODE: return OnGetDlgCode();
    case WM_SETTEXT: return OnSetText(wParam, lParam);
    case WM_SETFONT: return OnSetFont(HFONT(static_cast<DWORD>(wParam)), LOWORD(lParam));
    case WM_GETFONT: return OnGetFont();
    case BM_GETSTATE: return GetState();
    case BM_SETSTATE: return SetState(wParam != 0);
    case BM_SETSTYLE: return SetStyle(static_cast<DWORD>(wParam), lParam != 0);
    case BM_CLICK: return Click();
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
        return PaintWith([this](HDC hdc) { Paint(hdc); });
    default: return Default(message, wParam, lParam);
    }
}

DWORD ButtonControl::Kind() const { return Style() & BS_TYPEMASK; }

bool ButtonControl::IsDefault() const { return Kind() == BS_DEFPUSHBUTTON; }

LRESULT ButtonControl::OnButtonDown() {
    if (GetFocus() != hwnd_) SetFocus(hwnd_);
    SetCapture(hwnd_);
    pressed_ = true;
    SetState(true);
    return 0;
}

// With BS_NOTIFY (and when owner-drawn) the parent hears of the double
// click; otherwise it is one more press.
LRESULT ButtonControl::OnDoubleClick() {
    if (!(Style() & BS_NOTIFY) && Kind() != BS_OWNERDRAW) return OnButtonDown();
    Notify(BN_DOUBLECLICKED);
    return 0;
}

LRESULT ButtonControl::OnMouseMove(LPARAM lParam) {
    if (pressed_ && GetCapture() == hwnd_) SetState(Client().PtInRect({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
    return 0;
}

LRESULT ButtonControl::OnRelease(bool over) {
    if (!pressed_) return 0;
    pressed_ = false;
    const bool click = pushed_ && over;
    SetState(false);
    ReleaseCapture();
    if (click) Notify(BN_CLICKED);
    return 0;
}

// Losing the capture in the middle of a press lets the button out.
LRESULT ButtonControl::OnCaptureChanged() {
    if (!pressed_) return 0;
    pressed_ = false;
    SetState(false);
    return 0;
}

LRESULT ButtonControl::OnKeyDown(WPARAM key) {
    if (key == VK_SPACE && !pressed_) {
        SetCapture(hwnd_);
        pressed_ = true;
        SetState(true);
    }
    return 0;
}

LRESULT ButtonControl::OnKeyUp(WPARAM key) { return key == VK_SPACE ? OnRelease(true) : 0; }

LRESULT ButtonControl::OnFocus(bool focused) {
    if (!focused && pressed_ && GetCapture() == hwnd_) ReleaseCapture();
    focused_ = focused;
    Redraw();
    if (Style() & BS_NOTIFY) Notify(focused ? BN_SETFOCUS : BN_KILLFOCUS);
    return 0;
}

LRESULT ButtonControl::OnGetDlgCode() const {
    if (Kind() == BS_OWNERDRAW) return DLGC_BUTTON;
    return DLGC_BUTTON | (IsDefault() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

LRESULT ButtonControl::OnSetText(WPARAM wParam, LPARAM lParam) const {
    const LRESULT result = Default(WM_SETTEXT, wParam, lParam);
    Redraw();
    return result;
}

LRESULT ButtonControl::GetState() const { return (pushed_ ? BST_PUSHED : 0) | (focused_ ? BST_FOCUS : 0); }

LRESULT ButtonControl::SetState(bool pushed) {
    if (pushed_ != pushed) {
        pushed_ = pushed;
        Redraw();
    }
    return 0;
}

// Only the kind changes (a push button becomes the default one and back).
LRESULT ButtonControl::SetStyle(DWORD kind, bool redraw) {
    const DWORD style = (Style() & ~BS_TYPEMASK) | (kind & BS_TYPEMASK);
    SetWindowLong(hwnd_, GWL_STYLE, static_cast<LONG>(style));
    if (redraw) Redraw();
    return 0;
}

// As if the user clicked it: the button's own press and release.
LRESULT ButtonControl::Click() {
    if (!Enabled()) return 0;
    SendMessage(hwnd_, WM_LBUTTONDOWN, 0, 0);
    SendMessage(hwnd_, WM_LBUTTONUP, 0, 0);
    return 0;
}

void ButtonControl::Paint(HDC hdc) const {
    if (Kind() == BS_OWNERDRAW) {
        ParentColors(hdc, WM_CTLCOLORBTN);
        OwnerDraw(hdc, ODT_BUTTON, (pushed_ ? ODS_SELECTED : 0) | (focused_ ? ODS_FOCUS : 0));
        return;
    }
    PaintPushButton(hdc);
}

void ButtonControl::PaintPushButton(HDC hdc) const {
    ParentColors(hdc, WM_CTLCOLORBTN);
    const bool enabled = Enabled();
    UINT look = pushed_ ? LookPainter::kPushed : LookPainter::kNormal;
    if (IsDefault()) look |= LookPainter::kDefault;
    if (Style() & BS_FLAT) look |= LookPainter::kFlat;
    if (!enabled) look |= LookPainter::kDisabled;
    const CRect client = Client();
    const RECT content = LookPainter::PushButton(hdc, client, look);
    const COLORREF oldColor = SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    LookPainter::Text(hdc, Text(), content, TextFormat(), look);
    SetTextColor(hdc, oldColor);
    if (focused_) {
        CRect focus = client;
        const int inset = IsDefault() ? 4 : 3;
        focus.DeflateRect(inset, inset);
        LookPainter::FocusRect(hdc, focus);
    }
}

UINT ButtonControl::TextFormat() const {
    const DWORD style = Style();
    UINT format = DT_SINGLELINE;
    switch (style & BS_CENTER) {
    case BS_LEFT: format |= DT_LEFT; break;
    case BS_RIGHT: format |= DT_RIGHT; break;
    default: format |= DT_CENTER; break;
    }
    switch (style & BS_VCENTER) {
    case BS_TOP: format |= DT_TOP; break;
    case BS_BOTTOM: format |= DT_BOTTOM; break;
    default: format |= DT_VCENTER; break;
    }
    return format;
}

}  // namespace plat::detail
