/*
 * Runs a button window as a small state machine fed by mouse, keyboard, focus and BM_ messages.
 * Mouse presses and BM_CLICK go through OnButtonDown and OnRelease; the space bar sets the same
 * fields itself and shares the release. Two fields carry a press: pressed_ says one is under way,
 * pushed_ says the button is drawn in, and a click needs both at the release. The check is then
 * changed before the parent is told. Every change of look goes through Redraw, and Paint later
 * reads the fields and the style bits to pick a drawing routine.
 */
#include "platform/controls/detail/ButtonControl.h"

#include <algorithm>
#include <utility>

#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/FrameControlApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {
namespace {

// The gap between a check box or radio button and its text.
constexpr int kMarkGap = 4;
// Where a group box's caption starts, and the room left around it.
constexpr int kGroupCaptionIndent = 8;
constexpr int kGroupCaptionPad = 2;

// The button types are numbers within the BS_TYPEMASK bits, not flags, so the masked value is
// compared whole.
bool IsAutoRadio(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON; }

bool StartsGroup(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & WS_GROUP) != 0; }

}  // namespace

LRESULT ButtonControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // HTTRANSPARENT passes the mouse on to the windows beneath, so controls inside the frame of a
    // group box still get their clicks.
    case WM_NCHITTEST: return IsGroupBox() ? HTTRANSPARENT : Default(message, wParam, lParam);
    case WM_LBUTTONDOWN: return OnButtonDown();
    case WM_LBUTTONDBLCLK: return OnDoubleClick();
    case WM_MOUSEMOVE: return OnMouseMove(lParam);
    case WM_MOUSELEAVE: return OnMouseLeave();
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
    case WM_UPDATEUISTATE: return OnUpdateUiState(wParam, lParam);
    case BM_GETCHECK: return GetCheck();
    case BM_SETCHECK: return SetCheck(wParam);
    case BM_GETSTATE: return GetState();
    case BM_SETSTATE: return SetState(wParam != 0);
    case BM_SETSTYLE: return SetStyle(static_cast<DWORD>(wParam), lParam != 0);
    case BM_CLICK: return Click();
    // Claims the erasing as done; the paint routines lay down the background they need themselves.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
        return PaintWith([this](HDC hdc) { Paint(hdc); });
    default: return Default(message, wParam, lParam);
    }
}

DWORD ButtonControl::Kind() const { return Style() & BS_TYPEMASK; }

bool ButtonControl::IsDefault() const { return Kind() == BS_DEFPUSHBUTTON; }

bool ButtonControl::IsCheckBox() const {
    const DWORD kind = Kind();
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

bool ButtonControl::IsRadio() const { return Kind() == BS_RADIOBUTTON || Kind() == BS_AUTORADIOBUTTON; }

bool ButtonControl::IsGroupBox() const { return Kind() == BS_GROUPBOX; }

bool ButtonControl::IsOwnerDrawn() const { return Kind() == BS_OWNERDRAW; }

// The capture comes first, so a radio button taking the focus from a
// click does not count it as a keyboard visit.
LRESULT ButtonControl::OnButtonDown() {
    if (IsGroupBox()) return 0;
    // The capture also keeps the moves and the release coming here when the pointer leaves the
    // button.
    SetCapture(hwnd_);
    if (GetFocus() != hwnd_) SetFocus(hwnd_);
    pressed_ = true;
    SetState(true);
    return 0;
}

// Radio, user and owner-drawn buttons (and any with BS_NOTIFY) tell the
// parent of the double click; the others take it as one more press.
LRESULT ButtonControl::OnDoubleClick() {
    const DWORD kind = Kind();
    const bool reports = (Style() & BS_NOTIFY) || IsRadio() || kind == BS_OWNERDRAW || kind == BS_USERBUTTON;
    // A reported double click starts no press, so the button-up that follows finds pressed_ false
    // and sends no further BN_CLICKED.
    if (!reports) return OnButtonDown();
    Notify(BN_DOUBLECLICKED);
    return 0;
}

LRESULT ButtonControl::OnMouseMove(LPARAM lParam) {
    // hot_ lets the leave tracking be asked for once per visit instead of at each move;
    // OnMouseLeave clears it for the next visit.
    if (!hot_) {
        hot_ = true;
        TrackLeave();
        // The built-in looks do not use hot_, so a repaint is needed just for owner-drawn buttons,
        // whose parent sees it as ODS_HOTLIGHT.
        if (IsOwnerDrawn()) Redraw();
    }
    // Dragging off clears pushed_ but leaves pressed_, so coming back pushes the button in again
    // within the same press.
    if (pressed_ && GetCapture() == hwnd_) SetState(Client().PtInRect({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
    return 0;
}

LRESULT ButtonControl::OnMouseLeave() {
    hot_ = false;
    if (IsOwnerDrawn()) Redraw();
    return 0;
}

LRESULT ButtonControl::OnRelease(bool over) {
    if (!pressed_) return 0;
    // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED comes back to OnCaptureChanged and
    // must find no press left to cancel.
    pressed_ = false;
    // Worked out before SetState(false), which clears pushed_.
    const bool click = pushed_ && over;
    SetState(false);
    ReleaseCapture();
    if (click) {
        // By the time the parent handles BN_CLICKED, BM_GETCHECK already gives the new check and
        // the capture is free.
        ApplyAutoCheck();
        Notify(BN_CLICKED);
    }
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
    // A held key repeats WM_KEYDOWN; the test of pressed_ makes the repeats do nothing.
    if (key == VK_SPACE && !pressed_ && !IsGroupBox()) {
        SetCapture(hwnd_);
        pressed_ = true;
        SetState(true);
    }
    return 0;
}

// The key has no position, so it counts as over the button; a pointer dragged off meanwhile has
// cleared pushed_ and still prevents the click.
LRESULT ButtonControl::OnKeyUp(WPARAM key) { return key == VK_SPACE ? OnRelease(true) : 0; }

// A radio button reached by the keyboard (not by a click) while unchecked
// is clicked, so moving through a group with the arrows checks each one.
LRESULT ButtonControl::OnFocus(bool focused) {
    // Losing the focus during a press cancels it: releasing the capture leads to OnCaptureChanged,
    // which lets the button out without a click.
    if (!focused && pressed_ && GetCapture() == hwnd_) ReleaseCapture();
    focused_ = focused;
    Redraw();
    if (Style() & BS_NOTIFY) Notify(focused ? BN_SETFOCUS : BN_KILLFOCUS);
    if (focused && IsRadio() && GetCapture() != hwnd_ && check_ == BST_UNCHECKED) Click();
    return 0;
}

// Tells the dialog code what sort of button this is, so it can move the default button and handle
// radio groups. UncheckGroup also relies on DLGC_RADIOBUTTON from here to recognise its siblings.
LRESULT ButtonControl::OnGetDlgCode() const {
    switch (Kind()) {
    case BS_PUSHBUTTON:
    case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

LRESULT ButtonControl::OnSetText(WPARAM wParam, LPARAM lParam) const {
    // The new text has to be stored before the repaint, which reads it back through Text().
    const LRESULT result = Default(WM_SETTEXT, wParam, lParam);
    Redraw();
    return result;
}

LRESULT ButtonControl::GetCheck() const { return IsCheckBox() || IsRadio() ? check_ : BST_UNCHECKED; }

// Boxes of two states take BST_INDETERMINATE as checked. A checked radio
// button is the one of its group the Tab key reaches (WS_TABSTOP).
LRESULT ButtonControl::SetCheck(WPARAM check) {
    const DWORD kind = Kind();
    if (!IsCheckBox() && !IsRadio()) return 0;
    const UINT most = (kind == BS_3STATE || kind == BS_AUTO3STATE) ? BST_INDETERMINATE : BST_CHECKED;
    // For an automatic check box a request of 2 becomes min(2, 1) = 1, checked; a three-state box
    // keeps the 2. Larger values end at the same limits.
    const UINT value = std::min(static_cast<UINT>(check), most);
    if (IsRadio()) {
        const DWORD style = Style();
        SetWindowLong(hwnd_, GWL_STYLE, static_cast<LONG>(value ? style | WS_TABSTOP : style & ~WS_TABSTOP));
    }
    // Stores the value and compares it with the old one in one step, so setting the same check
    // again causes no repaint.
    if (std::exchange(check_, value) != value) Redraw();
    return 0;
}

LRESULT ButtonControl::GetState() const {
    // The check value sits in the low two bits and the flags above them, so they combine freely:
    // checked with the focus is 1 | 8 = 9.
    return GetCheck() | (pushed_ ? BST_PUSHED : 0) | (focused_ ? BST_FOCUS : 0) | (hot_ ? BST_HOT : 0);
}

// Changes the look alone. BM_SETSTATE from outside leaves pressed_ as it was, so it does not begin
// a press or lead to a click.
LRESULT ButtonControl::SetState(bool pushed) {
    if (pushed_ != pushed) {
        pushed_ = pushed;
        Redraw();
    }
    return 0;
}

// Only the kind changes (a push button becomes the default one and back).
LRESULT ButtonControl::SetStyle(DWORD kind, bool redraw) {
    // Both sides are masked, so bits outside the type in the caller's value are dropped and the
    // window's other styles, such as BS_MULTILINE or WS_TABSTOP, survive.
    const DWORD style = (Style() & ~BS_TYPEMASK) | (kind & BS_TYPEMASK);
    SetWindowLong(hwnd_, GWL_STYLE, static_cast<LONG>(style));
    if (redraw) Redraw();
    return 0;
}

// As if the user clicked it: the button's own press and release.
LRESULT ButtonControl::Click() {
    // Sent messages reach a disabled window as well, so the state has to be tested here.
    if (!Enabled()) return 0;
    // An lParam of 0 is the point (0, 0), inside a client area that is not empty, so the release
    // counts as over the button.
    SendMessage(hwnd_, WM_LBUTTONDOWN, 0, 0);
    SendMessage(hwnd_, WM_LBUTTONUP, 0, 0);
    return 0;
}

void ButtonControl::ApplyAutoCheck() {
    switch (Kind()) {
    case BS_AUTOCHECKBOX: SetCheck(check_ == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED); break;
    // Goes round unchecked 0, checked 1, indeterminate 2 and back to 0.
    case BS_AUTO3STATE: SetCheck((check_ + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        SetCheck(BST_CHECKED);
        UncheckGroup();
        break;
    default: break;
    }
}

// Walks back through the siblings to the start of the group, then forward to the next start. With
// A (WS_GROUP), B, C and D (WS_GROUP), a click on C goes back to A, unchecks A and B, and stops at
// D. Without a WS_GROUP before it, the group begins at the first sibling.
void ButtonControl::UncheckGroup() const {
    HWND first = hwnd_;
    while (!StartsGroup(first)) {
        const HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous) break;
        first = previous;
    }
    for (HWND sibling = first; sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        // The first window usually has WS_GROUP itself, so it must not end the walk.
        if (sibling != first && StartsGroup(sibling)) break;
        // The style bits mean something else in other window classes, so a match is confirmed by
        // asking the window for its dialog code.
        if (sibling != hwnd_ && IsAutoRadio(sibling) && (SendMessage(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) {
            // The sibling's own SetCheck runs, which also takes away its WS_TABSTOP; it sends the
            // parent no BN_CLICKED.
            SendMessage(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
}

void ButtonControl::Paint(HDC hdc) const {
    if (IsOwnerDrawn()) {
        ParentColors(hdc, WM_CTLCOLORBTN);
        OwnerDraw(hdc, ODT_BUTTON, ItemState());
    } else if (IsGroupBox()) {
        PaintGroupBox(hdc);
    } else if (IsCheckBox() || IsRadio()) {
        PaintCheck(hdc);
    } else {
        PaintPushButton(hdc);
    }
}

UINT ButtonControl::ItemState() const {
    return (pushed_ ? ODS_SELECTED : 0) | (focused_ ? ODS_FOCUS : 0) | (hot_ ? ODS_HOTLIGHT : 0);
}

void ButtonControl::PaintPushButton(HDC hdc) const {
    ParentColors(hdc, WM_CTLCOLORBTN);
    UINT look = pushed_ ? LookPainter::kPushed : LookPainter::kNormal;
    if (IsDefault()) look |= LookPainter::kDefault;
    if (Style() & BS_FLAT) look |= LookPainter::kFlat;
    if (!Enabled()) look |= LookPainter::kDisabled;
    const CRect client = Client();
    // The text is placed in the rectangle PushButton gives back, the focus rectangle further down
    // in the full client area.
    const CRect content = LookPainter::PushButton(hdc, client, look);
    const COLORREF oldColor = SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    const UINT format = TextFormat();
    PaintText(hdc, TextBounds(hdc, content, format), format);
    // The device context is the caller's, so its text colour is put back.
    SetTextColor(hdc, oldColor);
    if (focused_ && ShowsFocusRect()) {
        CRect focus = client;
        const int inset = IsDefault() ? 4 : 3;
        focus.DeflateRect(inset, inset);
        LookPainter::FocusRect(hdc, focus);
    }
}

// The box (or circle) at the left, centred on the text's line; the focus
// rectangle goes round the text.
void ButtonControl::PaintCheck(HDC hdc) const {
    const CRect client = Client();
    // Nothing was erased before, so the whole client area is filled here, under the mark and the
    // text.
    FillRect(hdc, &client, ParentColors(hdc, WM_CTLCOLORSTATIC));
    const UINT format = TextFormat();
    const CRect text = TextBounds(hdc, {LookPainter::kMarkBoxSize + kMarkGap, 0, client.right, client.bottom}, format);
    // With text from 2 to 18 and a mark 12 high, the mark starts at 2 + (16 - 12) / 2 = 4. Wrapped
    // text counts as one block, so the mark is centred on all its lines.
    const int boxTop = text.top + (text.Height() - LookPainter::kMarkBoxSize) / 2;
    const CRect box(0, boxTop, LookPainter::kMarkBoxSize, boxTop + LookPainter::kMarkBoxSize);
    UINT look = pushed_ ? LookPainter::kPushed : LookPainter::kNormal;
    if (check_ == BST_CHECKED) look |= LookPainter::kChecked;
    if (check_ == BST_INDETERMINATE) look |= LookPainter::kMixed;
    if (Style() & BS_FLAT) look |= LookPainter::kFlat;
    if (!Enabled()) look |= LookPainter::kDisabled;
    if (IsRadio()) {
        LookPainter::RadioButton(hdc, box, look);
    } else {
        LookPainter::CheckBox(hdc, box, look);
    }
    PaintText(hdc, text, format);
    // Without text there is nothing to put the rectangle round.
    if (focused_ && ShowsFocusRect() && !Text().empty()) {
        CRect focus = text;
        focus.InflateRect(1, 1);
        // Growing the text's rectangle by one pixel can take it past the client area, so it is cut
        // back to it.
        LookPainter::FocusRect(hdc, focus & client);
    }
}

// An etched frame from the middle of the caption's line down, broken by
// the caption in the parent's colours; the inside is left to the parent.
void ButtonControl::PaintGroupBox(HDC hdc) const {
    const HBRUSH brush = ParentColors(hdc, WM_CTLCOLORSTATIC);
    TEXTMETRIC metrics;
    GetTextMetrics(hdc, &metrics);
    CRect frame = Client();
    // For a font 16 high the frame starts 8 below the top, level with the middle of the caption.
    frame.top += metrics.tmHeight / 2;
    LookPainter::Edge(hdc, frame, EDGE_ETCHED, BF_RECT);
    if (Text().empty()) return;
    const UINT format = DT_SINGLELINE | DT_LEFT | DT_TOP | PrefixFormat();
    // The text starts at 8 + 2 = 10; widening the gap by 2 on both sides brings its left edge back
    // to the indent of 8.
    const CRect area(kGroupCaptionIndent + kGroupCaptionPad, 0, Client().right - kGroupCaptionIndent, metrics.tmHeight);
    const CRect caption = TextBounds(hdc, area, format);
    CRect gap = caption;
    gap.InflateRect(kGroupCaptionPad, 0);
    // Wipes out the frame's line behind the caption, so it has to come after Edge and before the
    // text.
    FillRect(hdc, &gap, brush);
    PaintText(hdc, caption, format);
}

UINT ButtonControl::TextFormat() const {
    const DWORD style = Style();
    UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    const DWORD fallback = (IsCheckBox() || IsRadio()) ? BS_LEFT : BS_CENTER;
    // BS_CENTER is BS_LEFT and BS_RIGHT together. Neither bit means the kind's own default, both
    // mean centred; the vertical bits below work alike, except that neither also means centred.
    switch ((style & BS_CENTER) ? style & BS_CENTER : fallback) {
    case BS_LEFT: format |= DT_LEFT; break;
    case BS_RIGHT: format |= DT_RIGHT; break;
    default: format |= DT_CENTER; break;
    }
    switch (style & BS_VCENTER) {
    case BS_TOP: format |= DT_TOP; break;
    case BS_BOTTOM: format |= DT_BOTTOM; break;
    default: format |= DT_VCENTER; break;
    }
    return format | PrefixFormat();
}

CRect ButtonControl::TextBounds(HDC hdc, const CRect& area, UINT format) const {
    const std::string text = Text();
    CRect size(0, 0, area.Width(), 0);
    // Measures without drawing, at the width of the area so that long text wraps. DrawText honours
    // the vertical flags for single lines alone, so they are removed and the position is worked
    // out below, which serves wrapped text too.
    DrawText(hdc, text.data(), static_cast<int>(text.size()), &size, (format & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
    // The width is limited to the area, the height is not. Text 40 wide centred in 0 to 100 gets
    // 30 to 70; text 16 high centred in an area 10 high starts 3 above it.
    const int width = std::min(size.Width(), area.Width());
    int left = area.left;
    if (format & DT_CENTER) left += (area.Width() - width) / 2;
    if (format & DT_RIGHT) left = area.right - width;
    int top = area.top;
    if (format & DT_VCENTER) top += (area.Height() - size.Height()) / 2;
    if (format & DT_BOTTOM) top = area.bottom - size.Height();
    return {left, top, left + width, top + size.Height()};
}

void ButtonControl::PaintText(HDC hdc, const CRect& bounds, UINT format) const {
    const UINT look = Enabled() ? LookPainter::kNormal : LookPainter::kDisabled;
    // TextBounds has already placed the text vertically, so those flags must not be applied again.
    LookPainter::Text(hdc, Text(), bounds, format & ~(DT_VCENTER | DT_BOTTOM), look);
}

}  // namespace plat::detail
