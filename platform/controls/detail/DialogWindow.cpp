/*
 * Answers the messages a dialog leaves to its default handling: it saves and restores the focus,
 * moves it between controls, keeps the default button's look in step, turns closing into a Cancel
 * command and ends a modal run. The state is found through a pointer in the window's extra bytes,
 * which Attach stores and Of reads back. Tab moves and the first focus go through FocusControl,
 * which settles the button looks before it moves the focus. End only records the result and wakes
 * the loop; it does not destroy the window.
 */
#include "platform/controls/detail/DialogWindow.h"

#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogNavigationApi.h"
#include "platform/controls/EditConstants.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {
namespace {

// The state's address sits in the last slot of the dialog's extra bytes.
constexpr int kDialogStateOffset = DLGWINDOWEXTRA - static_cast<int>(sizeof(LONG_PTR));

// Only a dialog's class keeps the state's slot.
bool HasDialogData(HWND hwnd) { return static_cast<int>(GetClassLongPtr(hwnd, GCL_CBWNDEXTRA)) >= DLGWINDOWEXTRA; }

}  // namespace

bool IsPushButton(HWND control) {
    return control && (DialogCode(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

LRESULT DialogCode(HWND control, const MSG* msg) {
    return SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

DialogWindow::~DialogWindow() {
    if (font_) DeleteObject(font_);
}

DialogWindow* DialogWindow::Of(HWND hwnd) {
    // The class is checked before the read, because other windows need not have extra bytes at
    // that offset and whatever lies there would be taken for a pointer.
    if (!hwnd || !HasDialogData(hwnd)) return nullptr;
    return reinterpret_cast<DialogWindow*>(GetWindowLongPtr(hwnd, kDialogStateOffset));
}

void DialogWindow::Attach(HWND hwnd, DialogWindow* state) {
    SetWindowLongPtr(hwnd, kDialogStateOffset, reinterpret_cast<LONG_PTR>(state));
}

LRESULT DialogWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return OnEraseBackground(HDC(static_cast<DWORD>(wParam)));
    case WM_SHOWWINDOW:
        if (!wParam) SaveFocus();
        return DefWindowProc(hwnd_, message, wParam, lParam);
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            SaveFocus();
        } else {
            RestoreFocus();
        }
        return 0;
    case WM_SETFOCUS: RestoreFocus(); return 0;
    case WM_CLOSE: return OnClose();
    case WM_NEXTDLGCTL: return OnNextControl(wParam, lParam);
    case DM_GETDEFID: {
        const int id = DefaultId();
        // DC_HASDEFID in the high word marks the low word as a button's id; without a default
        // button the whole answer is 0.
        return id ? MAKELONG(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID: return OnSetDefaultId(static_cast<int>(wParam));
    case WM_GETFONT: return font_.value;
    default: return DefWindowProc(hwnd_, message, wParam, lParam);
    }
}

void DialogWindow::SetFont(HFONT font, SIZE baseUnits) {
    // The dialog owns the font from here on. The old one is deleted first, so the font already
    // held must not be passed again.
    if (font_) DeleteObject(font_);
    font_ = font;
    baseUnits_ = baseUnits;
}

void DialogWindow::End(INT_PTR result) {
    ended_ = true;
    if (run_) {
        run_->ended = true;
        run_->result = result;
        // The owner is enabled while the dialog is still up, since a disabled window could not
        // take the activation when the dialog goes.
        if (run_->disabledOwner) EnableWindow(run_->disabledOwner, TRUE);
    }
    // An empty message, posted so that a loop waiting for input returns from its wait and can see
    // that the run has ended.
    PostMessage(hwnd_, WM_NULL, 0, 0);
}

int DialogWindow::DefaultId() const {
    // An id set by DM_SETDEFID wins, and a set 0 means no default button without a search. What
    // the search below finds is not kept, so until an id is set each call asks the children again.
    if (defaultId_ >= 0) return defaultId_;
    for (HWND child = GetTopWindow(hwnd_); child; child = GetNextWindow(child, GW_HWNDNEXT)) {
        if (DialogCode(child) & DLGC_DEFPUSHBUTTON) return GetDlgCtrlID(child);
    }
    return 0;
}

void DialogWindow::FocusControl(HWND control) {
    if (!control) return;
    if (DialogCode(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
    ShowDefaultButton(control);
    SetFocus(control);
}

void DialogWindow::ShowDefaultButton(HWND focus) const {
    // The target is worked out before the loop below, because without a set id DefaultId finds the
    // button by the very look the loop takes away.
    HWND target = IsPushButton(focus) ? focus : GetDlgItem(hwnd_, DefaultId());
    if (!IsPushButton(target)) target = HWND();
    for (HWND child = GetTopWindow(hwnd_); child; child = GetNextWindow(child, GW_HWNDNEXT)) {
        if (child != target && (DialogCode(child) & DLGC_DEFPUSHBUTTON)) SendMessage(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    if (target && (DialogCode(target) & DLGC_UNDEFPUSHBUTTON)) SendMessage(target, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void DialogWindow::SaveFocus() {
    const HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus)) savedFocus_ = focus;
}

void DialogWindow::RestoreFocus() {
    if (IsIconic(hwnd_)) return;
    // The saved control may have been destroyed or moved to another window since. It gets the
    // focus directly and not through FocusControl, which would select all of an edit's text and
    // lose the user's selection.
    if (savedFocus_ && IsWindow(savedFocus_) && IsChild(hwnd_, savedFocus_)) {
        SetFocus(savedFocus_);
    } else if (const HWND first = GetNextDlgTabItem(hwnd_, HWND(), FALSE)) {
        FocusControl(first);
    }
}

LRESULT DialogWindow::OnEraseBackground(HDC hdc) const {
    const auto answer = SendMessage(hwnd_, WM_CTLCOLORDLG, hdc.value, static_cast<LPARAM>(hwnd_.value));
    const HBRUSH brush(static_cast<DWORD>(answer));
    RECT client;
    GetClientRect(hwnd_, &client);
    FillRect(hdc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}

// Closing asks for IDCANCEL, unless the dialog's Cancel button is disabled.
LRESULT DialogWindow::OnClose() const {
    const HWND cancel = GetDlgItem(hwnd_, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) return 0;
    // Posted, so the command runs after WM_CLOSE has been answered. Without a Cancel button it
    // still goes out, with 0 as the control.
    PostMessage(hwnd_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), static_cast<LPARAM>(cancel.value));
    return 0;
}

// lParam set: wParam is the control; else the next (wParam 0) or previous
// control with a tab stop after the focus.
LRESULT DialogWindow::OnNextControl(WPARAM wParam, LPARAM lParam) {
    HWND target;
    if (LOWORD(lParam)) {
        target = HWND(static_cast<DWORD>(wParam));
    } else {
        const HWND focus = GetFocus();
        // With the focus outside the dialog there is no control to start from, and a null one
        // makes the search begin at the dialog's first or last.
        target = GetNextDlgTabItem(hwnd_, focus && IsChild(hwnd_, focus) ? focus : HWND(), wParam != 0);
    }
    if (target && IsChild(hwnd_, target)) FocusControl(target);
    return 0;
}

LRESULT DialogWindow::OnSetDefaultId(int id) {
    defaultId_ = id;
    const HWND focus = GetFocus();
    // A push button of this dialog that has the focus keeps the default look; the new id shows
    // once the focus is elsewhere.
    ShowDefaultButton(IsPushButton(focus) && IsChild(hwnd_, focus) ? focus : HWND());
    return TRUE;
}

}  // namespace plat::detail
