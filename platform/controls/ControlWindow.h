#pragma once
// The shape every built-in window class takes: the controls, and the
// menu windows of the framework. Such a class (one row of a ControlClass
// table, see ControlClass.h) has the procedure
// ControlProc<State>: at WM_NCCREATE it creates the control's State
// object and keeps its address in the window's extra bytes, hands every
// message to State::WindowProc (a switch that calls one member per
// message, and Default for the rest), and deletes the object after
// WM_NCDESTROY. State derives from ControlWindow, which holds what every
// control shares: its handle and font, default processing, the parent's
// colours, owner drawing and notifications, keyboard cues, mouse hover
// and the redraw switch of controls that hold items. Controls draw
// through plat::LookPainter.

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/CRect.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"

namespace plat {

// The control's state lives at these extra bytes of its window.
inline constexpr int kControlStateOffset = 0;
inline constexpr int kControlStateBytes = sizeof(LONG_PTR);

class ControlWindow {
public:
    explicit ControlWindow(HWND hwnd) : hwnd_(hwnd) {}
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

protected:
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const;
    // The point of a mouse message.
    static POINT MousePoint(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }
    DWORD Style() const;
    bool Enabled() const;
    CRect Client() const;
    std::string Text() const;
    // Paints the whole control again at the next WM_PAINT.
    void Redraw() const;
    // WM_SETREDRAW of a control that holds items: while redraw is off it
    // stays on screen but neither paints nor lays out as items come and
    // go; the caller lays out and paints once when it comes back on.
    void SetRedraw(WPARAM on) { redrawOff_ = on == 0; }
    bool RedrawOff() const { return redrawOff_; }
    // The window that hears the control's notifications, draws its
    // owner-drawn parts and chooses its colours: the parent, unless the
    // control serves another one (a combo box's list).
    HWND Owner() const;
    void SetOwner(HWND owner) { owner_ = owner; }
    // WM_COMMAND from this control to its owner.
    void Notify(WORD code) const;
    // WM_NOTIFY to the owner with a record that starts with its NMHDR,
    // whose sender and code are filled in here; the owner's answer.
    template <class Record>
    LRESULT SendNotify(Record& record, UINT code) const {
        static_assert(std::is_standard_layout_v<Record>);
        return SendNotifyHeader(*reinterpret_cast<NMHDR*>(&record), code);
    }
    LRESULT SendNotify(UINT code) const;
    // The parent's answer to the colour message (WM_CTLCOLORBTN,
    // WM_CTLCOLORSTATIC...): hdc's colours are set and the background
    // brush returned; the default colours when the parent gives none.
    HBRUSH ParentColors(HDC hdc, UINT message) const;
    // WM_DRAWITEM to the owner: it draws the whole control into hdc.
    void OwnerDraw(HDC hdc, UINT controlType, UINT itemState) const;
    // WM_DRAWITEM for one item: the control's id and handle, the disabled
    // state and the hidden keyboard cues are filled in.
    void SendDrawItem(DRAWITEMSTRUCT& item) const;

    // Keyboard cues (WM_QUERYUISTATE): whether mnemonics are underlined
    // and focus rectangles drawn.
    bool ShowsAccelerators() const;
    bool ShowsFocusRect() const;
    // The DT_HIDEPREFIX bit while mnemonics are hidden.
    UINT PrefixFormat() const;
    LRESULT OnUpdateUiState(WPARAM wParam, LPARAM lParam) const;
    // Asks for WM_MOUSELEAVE when the pointer leaves the control.
    void TrackLeave() const;
    // Hands a mouse message of the control to a tool tip (TTM_RELAYEVENT).
    void RelayToTip(HWND tip, UINT message, WPARAM wParam, LPARAM lParam) const;
    static bool KeyHeld(int vk);

    // The metrics and extent of text in the control's font.
    TEXTMETRIC FontMetrics() const;
    SIZE TextExtent(std::string_view text) const;

    LRESULT OnSetFont(HFONT font, BOOL redraw);
    LRESULT OnGetFont() const;
    HFONT Font() const { return font_; }
    // Calls measure(hdc) with a DC in the control's font, for measuring
    // text outside painting. A memory DC: a window's DC would make the
    // pixels of its top-level window (a combo box's list, a dialog not yet
    // shown) long before anything is drawn there.
    template <class Measure>
    auto WithFontDC(Measure&& measure) const {
        const HDC hdc = CreateCompatibleDC(HDC());
        if (font_) SelectObject(hdc, font_);
        auto result = measure(hdc);
        DeleteDC(hdc);
        return result;
    }
    // WM_PAINT (also with the DC of WM_PRINTCLIENT in wParam): calls
    // paint(hdc) between BeginPaint and EndPaint, with the control's font
    // selected.
    template <class Paint>
    LRESULT PaintWith(Paint&& paint) const {
        PAINTSTRUCT ps;
        const HDC hdc = BeginPaint(hwnd_, &ps);
        const HGDIOBJ oldFont = font_ ? SelectObject(hdc, font_) : HGDIOBJ();
        if (!redrawOff_) paint(hdc);
        if (oldFont) SelectObject(hdc, oldFont);
        EndPaint(hwnd_, &ps);
        return 0;
    }

    const HWND hwnd_;

private:
    LRESULT SendNotifyHeader(NMHDR& header, UINT code) const;

    HFONT font_;
    HWND owner_;
    bool redrawOff_ = false;
};

template <class State>
LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtr(hwnd, kControlStateOffset, reinterpret_cast<LONG_PTR>(new State(hwnd)));
    }
    auto* state = reinterpret_cast<State*>(GetWindowLongPtr(hwnd, kControlStateOffset));
    if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
    const LRESULT result = state->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtr(hwnd, kControlStateOffset, 0);
        delete state;
    }
    return result;
}

}  // namespace plat
