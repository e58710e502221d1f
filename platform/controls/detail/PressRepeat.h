#pragma once
// Repeats what a held mouse button does (a page of a slider, a step of an
// up-down control, a month of a calendar): the control acts once at the
// press, then after a pause, then at a steady rate, on a timer of its own
// window, until the button is let go.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

namespace plat::detail {

class PressRepeat {
public:
    static constexpr UINT kFirstPause = 400;
    static constexpr UINT kRate = 100;

    // The timer id this repeat uses on its window.
    explicit PressRepeat(UINT_PTR timerId) : timerId_(timerId) {}

    void Start(HWND hwnd);
    // For WM_TIMER: true when the timer is this repeat's and it runs; it
    // then goes on at the steady rate.
    bool Tick(HWND hwnd, UINT_PTR timerId);
    void Stop(HWND hwnd);
    bool Running() const { return running_; }
    // Milliseconds since the press.
    DWORD Held() const;

private:
    UINT_PTR timerId_;
    bool running_ = false;
    DWORD pressedAt_ = 0;
};

}  // namespace plat::detail
