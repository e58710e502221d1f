#pragma once
// The "msctls_progress32" class: a range, a position kept inside it, a
// step, and the colours of the bar and its background. It takes no input.

#include "platform/controls/ControlWindow.h"
#include "platform/gdi/GdiConstants.h"

namespace plat::detail {

class ProgressControl : public ControlWindow {
public:
    explicit ProgressControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // The previous range, as 16-bit ends.
    LRESULT SetRange(int low, int high);
    LRESULT GetRange(bool wantLow, LPARAM range) const;
    LRESULT SetPos(long long pos);
    LRESULT StepIt();
    LRESULT SetColor(COLORREF& color, COLORREF value);

    void Paint(HDC hdc) const;

    int low_ = 0;
    int high_ = 100;
    int pos_ = 0;
    int step_ = 10;
    COLORREF bar_ = CLR_DEFAULT;
    COLORREF background_ = CLR_DEFAULT;
};

}  // namespace plat::detail
