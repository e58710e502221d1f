#pragma once
// The "msctls_hotkey32" class: the hot key (a virtual key and HOTKEYF_
// modifiers) and the rules that replace refused modifier combinations.
// While modifiers are held without a key it shows them ("Ctrl + "); the
// first other key makes the hot key. Backspace or Delete alone clears it;
// Tab, Enter and Escape alone are left to the dialog.

#include <string>

#include "platform/controls/ControlWindow.h"

namespace plat::detail {

class HotKeyControl : public ControlWindow {
public:
    explicit HotKeyControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT OnKeyDown(UINT message, WPARAM key, LPARAM lParam);
    LRESULT OnKeyUp(UINT message, WPARAM key, LPARAM lParam);
    LRESULT OnFocus(bool focused);
    LRESULT SetHotKey(WORD hotKey);
    // Takes a new hot key; the parent hears of a change.
    void Change(BYTE key, BYTE modifiers);
    // The modifiers a refused combination is replaced by.
    BYTE Ruled(BYTE modifiers) const;
    std::string Caption() const;
    void PlaceCaret() const;

    void Paint(HDC hdc) const;

    BYTE key_ = 0;
    BYTE modifiers_ = 0;
    WORD refused_ = 0;
    BYTE replacement_ = 0;
    bool focused_ = false;
};

}  // namespace plat::detail
