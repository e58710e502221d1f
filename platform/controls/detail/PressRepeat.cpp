/*
 * Drives one window timer in two phases: Start arms the long pause, a matching Tick re-arms it at
 * the shorter rate, and Stop ends it.
 */
#include "platform/controls/detail/PressRepeat.h"

#include "platform/sys/Clock.h"
#include "platform/win/TimerApi.h"

namespace plat::detail {

void PressRepeat::Start(HWND hwnd) {
    running_ = true;
    pressedAt_ = GetTickCount();
    SetTimer(hwnd, timerId_, kFirstPause, nullptr);
}

bool PressRepeat::Tick(HWND hwnd, UINT_PTR timerId) {
    if (timerId != timerId_ || !running_) return false;
    SetTimer(hwnd, timerId_, kRate, nullptr);
    return true;
}

void PressRepeat::Stop(HWND hwnd) {
    if (!running_) return;
    running_ = false;
    KillTimer(hwnd, timerId_);
}

// Unsigned subtraction stays right when the tick count wraps to zero.
DWORD PressRepeat::Held() const { return GetTickCount() - pressedAt_; }

}  // namespace plat::detail
