/*
 * Supplies the shared behaviour of control windows, mostly by asking the window for its current
 * style, size, text and cue state instead of caching them. Only the font, the owner and the redraw
 * switch are kept here. Notifications, colour requests and owner drawing all go to Owner() by
 * SendMessage, so the answer is back before the call returns, and records built on the stack
 * remain valid while the receiver reads them.
 */
#include "platform/controls/ControlWindow.h"

#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/ToolTipConstants.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat {

LRESULT ControlWindow::Default(UINT message, WPARAM wParam, LPARAM lParam) const {
    return DefWindowProc(hwnd_, message, wParam, lParam);
}

DWORD ControlWindow::Style() const { return static_cast<DWORD>(GetWindowLong(hwnd_, GWL_STYLE)); }

bool ControlWindow::Enabled() const { return !(Style() & WS_DISABLED); }

CRect ControlWindow::Client() const {
    CRect client;
    GetClientRect(hwnd_, &client);
    return client;
}

std::string ControlWindow::Text() const {
    // One extra character makes room for the terminating NUL; the resize below then trims the
    // string to the characters copied.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(hwnd_)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(hwnd_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void ControlWindow::Redraw() const {
    // FALSE leaves the background unerased, so the control's painting has to cover its whole area.
    if (!redrawOff_) InvalidateRect(hwnd_, nullptr, FALSE);
}

HWND ControlWindow::Owner() const { return owner_ ? owner_ : GetParent(hwnd_); }

void ControlWindow::Notify(WORD code) const {
    const auto id = static_cast<WORD>(GetDlgCtrlID(hwnd_));
    // The control id travels in the low word and the code in the high word, with the window handle
    // in lParam.
    SendMessage(Owner(), WM_COMMAND, MAKEWPARAM(id, code), static_cast<LPARAM>(hwnd_.value));
}

LRESULT ControlWindow::SendNotify(UINT code) const {
    NMHDR header;
    return SendNotifyHeader(header, code);
}

LRESULT ControlWindow::SendNotifyHeader(NMHDR& header, UINT code) const {
    header.hwndFrom = hwnd_;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_));
    header.code = code;
    return SendMessage(Owner(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

HBRUSH ControlWindow::ParentColors(HDC hdc, UINT message) const {
    const WPARAM dc = hdc.value;
    const LPARAM self = static_cast<LPARAM>(hwnd_.value);
    const HWND parent = Owner();
    LRESULT brush = parent ? SendMessage(parent, message, dc, self) : 0;
    // Reached when there is no parent or it answered 0; default processing then sets the colours
    // in the same DC.
    if (!brush) brush = DefWindowProc(hwnd_, message, dc, self);
    return HBRUSH(static_cast<DWORD>(brush));
}

void ControlWindow::OwnerDraw(HDC hdc, UINT controlType, UINT itemState) const {
    DRAWITEMSTRUCT item;
    item.CtlType = controlType;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = itemState;
    item.hDC = hdc;
    item.rcItem = Client();
    SendDrawItem(item);
}

void ControlWindow::SendDrawItem(DRAWITEMSTRUCT& item) const {
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd_));
    item.hwndItem = hwnd_;
    // State bits are only added here, so the caller fills in itemState, the DC and the rectangle
    // first.
    if (!Enabled()) item.itemState |= ODS_DISABLED;
    if (!ShowsAccelerators()) item.itemState |= ODS_NOACCEL;
    SendMessage(Owner(), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// A set bit means the cue is hidden, hence the negation.
bool ControlWindow::ShowsAccelerators() const { return !(SendMessage(hwnd_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL); }

bool ControlWindow::ShowsFocusRect() const { return !(SendMessage(hwnd_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS); }

UINT ControlWindow::PrefixFormat() const { return ShowsAccelerators() ? 0 : DT_HIDEPREFIX; }

LRESULT ControlWindow::OnUpdateUiState(WPARAM wParam, LPARAM lParam) const {
    // Default processing runs first so that the repaint finds the new cue state.
    const LRESULT result = Default(WM_UPDATEUISTATE, wParam, lParam);
    Redraw();
    return result;
}

void ControlWindow::TrackLeave() const {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    // The request is used up by one WM_MOUSELEAVE, so it has to be made again when the pointer
    // returns.
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = hwnd_;
    TrackMouseEvent(&track);
}

void ControlWindow::RelayToTip(HWND tip, UINT message, WPARAM wParam, LPARAM lParam) const {
    MSG relayed;
    relayed.hwnd = hwnd_;
    relayed.message = message;
    relayed.wParam = wParam;
    relayed.lParam = lParam;
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

TEXTMETRIC ControlWindow::FontMetrics() const {
    // Measuring goes through a temporary DC, so this also works outside WM_PAINT.
    return WithFontDC([](HDC hdc) {
        TEXTMETRIC metrics;
        GetTextMetrics(hdc, &metrics);
        return metrics;
    });
}

SIZE ControlWindow::TextExtent(std::string_view text) const {
    return WithFontDC([text](HDC hdc) {
        SIZE size;
        GetTextExtentPoint32(hdc, text.data(), static_cast<int>(text.size()), &size);
        return size;
    });
}
// The high bit of the key state means the key is down; the low bit is the toggle state and is
// ignored.
bool ControlWindow::KeyHeld(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

LRESULT ControlWindow::OnSetFont(HFONT font, BOOL redraw) {
    // Only the handle is kept, so whoever set the font must keep it alive while the control uses
    // it.
    font_ = font;
    if (redraw) Redraw();
    return 0;
}

LRESULT ControlWindow::OnGetFont() const { return static_cast<LRESULT>(font_.value); }

}  // namespace plat
