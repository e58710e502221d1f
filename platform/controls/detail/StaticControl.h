#pragma once
// The "Static" class: a label (left, centred or right, wrapped or one
// line), a filled or framed rectangle, an etched line or frame, an icon or
// a bitmap, or an owner-drawn area. It takes no input unless SS_NOTIFY is
// set; then clicks and enabling are told to the parent.

#include "platform/controls/ControlWindow.h"

namespace plat::detail {

class StaticControl : public ControlWindow {
public:
    explicit StaticControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Kind() const;
    LRESULT OnNcCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam) const;
    LRESULT OnClick(WORD code, UINT message, WPARAM wParam, LPARAM lParam) const;
    LRESULT OnEnable(bool enabled) const;
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam) const;
    // STM_SETICON and STM_SETIMAGE: the previous image of the type.
    LRESULT SetImage(UINT type, HANDLE image);
    LRESULT GetImage(UINT type) const;

    void Paint(HDC hdc) const;
    void PaintText(HDC hdc) const;
    void PaintImage(HDC hdc) const;
    UINT TextFormat() const;

    HICON icon_;
    HBITMAP bitmap_;
};

}  // namespace plat::detail
