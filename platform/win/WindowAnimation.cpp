/*
 * Each growing window has a Growth record in a map of its own thread, keyed by a thread timer.
 * Grow starts the timer, every step works out from the clock how much of the window to show, and
 * the step that finds the growth over removes both timer and record. The map needs no lock because
 * it is thread-local; the count of step scopes is shared by threads and therefore atomic.
 */
#include "platform/win/WindowAnimation.h"

#include <atomic>
#include <cstdint>
#include <map>

#include "platform/base/CRect.h"
#include "platform/sys/Clock.h"
#include "platform/win/Backend.h"
#include "platform/win/TimerApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"

namespace plat {
namespace {

constexpr UINT kGrowthStepMs = 10;

struct Growth {
    HWND hwnd;
    std::uint64_t start = 0;
    DWORD duration = 0;
};

// The growing windows of this thread by the id of their thread timer.
std::map<UINT_PTR, Growth>& Growths() {
    thread_local std::map<UINT_PTR, Growth> growths;
    return growths;
}

std::atomic<int>& StepScopes() {
    static std::atomic<int> scopes{0};
    return scopes;
}

// Shows the part of the window its growth has reached; false once the
// growth is over (the whole window shows, or it is hidden or gone).
bool Reveal(const Growth& growth) {
    if (!IsWindow(growth.hwnd)) return false;
    // Progress follows the clock and not the number of steps, so late or lost timer steps do not
    // lengthen the growth.
    const std::uint64_t elapsed = Clock::Now() - growth.start;
    if (!IsWindowVisible(growth.hwnd) || elapsed >= growth.duration) {
        // A null shape lifts the restriction, so a window hidden midway shows whole next time.
        Backend::Current()->TopLevelShaped(growth.hwnd, nullptr);
        return false;
    }
    CRect window;
    GetWindowRect(growth.hwnd, &window);
    // For 400 by 300 pixels, 50 of 200 ms give 100 by 75, placed at left 150 and top 112. The
    // duration is not zero, as Grow turns that away.
    const auto part = [&](int whole) { return static_cast<int>(whole * elapsed / growth.duration); };
    const int width = part(window.Width());
    const int height = part(window.Height());
    const int left = (window.Width() - width) / 2;
    const int top = (window.Height() - height) / 2;
    const RECT visible{left, top, left + width, top + height};
    Backend::Current()->TopLevelShaped(growth.hwnd, &visible);
    return true;
}

void StopGrowth(UINT_PTR timer) {
    KillTimer(HWND(), timer);
    Growths().erase(timer);
}

void GrowthStep(HWND, UINT, UINT_PTR timer, DWORD) {
    auto it = Growths().find(timer);
    if (it == Growths().end() || !Reveal(it->second)) StopGrowth(timer);
}

}  // namespace

void WindowAnimation::Grow(HWND hwnd, DWORD durationMs) {
    if (!Plays() || durationMs == 0 || (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) return;
    for (const auto& [timer, growth] : Growths()) {
        if (growth.hwnd == hwnd) {
            // Erasing ends the validity of the loop's iterator, so the break must follow at once.
            StopGrowth(timer);
            break;
        }
    }
    const Growth growth{hwnd, Clock::Now(), durationMs};
    const UINT_PTR timer = SetTimer(HWND(), 0, kGrowthStepMs, &GrowthStep);
    if (timer == 0) return;
    Growths()[timer] = growth;
    // Shapes the window now instead of one step later.
    Reveal(growth);
}

bool WindowAnimation::Plays() { return !Clock::IsVirtual() || StepScopes().load() > 0; }

WindowAnimation::StepScope::StepScope() { ++StepScopes(); }

WindowAnimation::StepScope::~StepScope() { --StepScopes(); }

}  // namespace plat
