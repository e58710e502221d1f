#pragma once
// The "SysAnimate32" class: the frames of an open sequence, the stretch
// being played and how many more times, stepped by a timer of its own
// (ten frames a second). The parent hears ACN_START and ACN_STOP.

#include "platform/controls/ControlWindow.h"

namespace plat::detail {

class AnimateControl : public ControlWindow {
public:
    explicit AnimateControl(HWND hwnd) : ControlWindow(hwnd) {}
    ~AnimateControl();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT Open(LPCSTR name);
    void Close();
    LRESULT Play(int repeat, int from, int to);
    LRESULT Stop();
    LRESULT OnTimer(UINT_PTR id);

    void Paint(HDC hdc) const;

    HIMAGELIST frames_;
    int side_ = 0;
    int count_ = 0;
    int frame_ = 0;
    int from_ = 0;
    int to_ = 0;
    // Passes left after this one; -1 plays until stopped.
    int repeat_ = 0;
    bool playing_ = false;
};

}  // namespace plat::detail
