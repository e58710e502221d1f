#pragma once
// The "Button" class: push buttons (plain, default, flat) and owner-drawn
// buttons. A press with the mouse or the space bar pushes the button in
// and holds the capture; releasing over it clicks it (BN_CLICKED to the
// parent), dragging off lets it out again.

#include "platform/controls/detail/ControlWindow.h"

namespace plat::detail {

class ButtonControl : public ControlWindow {
public:
    explicit ButtonControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Kind() const;
    bool IsDefault() const;

    LRESULT OnButtonDown();
    LRESULT OnDoubleClick();
    LRESULT OnMouseMove(LPARAM lParam);
    // The end of a press: clicks when the button is still pushed and the
    // release is over it (always, for the space bar).
    LRESULT OnRelease(bool over);
    LRESULT OnCaptureChanged();
    LRESULT OnKeyDown(WPARAM key);
    LRESULT OnKeyUp(WPARAM key);
    LRESULT OnFocus(bool focused);
    LRESULT OnGetDlgCode() const;
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam) const;
    LRESULT GetState() const;
    LRESULT SetState(bool pushed);
    LRESULT SetStyle(DWORD kind, bool redraw);
    LRESULT Click();

    void Paint(HDC hdc) const;
    void PaintPushButton(HDC hdc) const;
    UINT TextFormat() const;

    bool pushed_ = false;
    bool focused_ = false;
    // A press (mouse or space bar) holds the capture until released.
    bool pressed_ = false;
};

}  // namespace plat::detail
