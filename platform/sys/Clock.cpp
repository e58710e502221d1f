/*
 * Serves time either from the steady clock or from a virtual counter, chosen by one flag in a
 * shared ClockState. After InstallVirtual the counter moves through RaiseVirtualNow, which Sleep,
 * timed waits and Advance all use, so it does not run backwards between installs. Only Advance
 * calls OnTime, one due time after another. Virtual wall time is the counter plus an offset, so
 * SetUnixTime shifts dates without touching timers.
 */
#include "platform/sys/Clock.h"

#include <algorithm>
#include <atomic>
#include <optional>
// <chrono> itself cannot be compiled for a GBK execution character set (a
// "\u00b5s" literal); <thread> brings the clocks and durations.
#include <thread>
#include <vector>

namespace plat {
namespace {

constexpr auto kClockRealSlice = std::chrono::milliseconds(1);

struct ClockState {
    std::atomic<bool> isVirtual{false};
    std::atomic<std::uint64_t> virtualNow{0};
    // Unix milliseconds minus virtual milliseconds.
    std::atomic<std::int64_t> unixOffsetMs{0};
    std::mutex schedulersLock;
    std::vector<Clock::Scheduler*> schedulers;
};

ClockState& TheClock() {
    // Never destroyed: detached threads may still sleep during exit.
    static auto* state = new ClockState;
    return *state;
}

// Moves virtual time forward to target; it never goes back.
void RaiseVirtualNow(std::uint64_t target) {
    auto& now = TheClock().virtualNow;
    std::uint64_t current = now.load();
    // A failed exchange reloads current, so the loop ends with target stored or with another
    // thread's equal or later time in place.
    while (current < target && !now.compare_exchange_weak(current, target)) {
    }
}

std::vector<Clock::Scheduler*> SchedulersSnapshot() {
    auto& clock = TheClock();
    std::lock_guard guard(clock.schedulersLock);
    // Returns a copy so that callers run scheduler code without holding the lock; an OnTime that
    // adds or removes a scheduler would otherwise deadlock on it.
    return clock.schedulers;
}

bool IsSchedulerRegistered(Clock::Scheduler* scheduler) {
    auto& clock = TheClock();
    std::lock_guard guard(clock.schedulersLock);
    return std::find(clock.schedulers.begin(), clock.schedulers.end(), scheduler) !=
           clock.schedulers.end();
}

// Calls every scheduler that has something due at or before now.
void FireDueSchedulers(std::uint64_t now) {
    for (auto* scheduler : SchedulersSnapshot()) {
        std::uint64_t due = 0;
        // An earlier OnTime in this round may have removed this scheduler, so registration is
        // checked right before the pointer is used.
        if (IsSchedulerRegistered(scheduler) && scheduler->NextDue(due) && due <= now) {
            scheduler->OnTime(now);
        }
    }
}

// The earliest due time after now, if any.
std::optional<std::uint64_t> NextDueAfter(std::uint64_t now) {
    std::optional<std::uint64_t> next;
    for (auto* scheduler : SchedulersSnapshot()) {
        std::uint64_t due = 0;
        if (scheduler->NextDue(due) && due > now && (!next || due < *next)) next = due;
    }
    return next;
}

std::chrono::milliseconds RealShareOf(std::uint64_t virtualMs) {
    // Rounds up: 250 virtual ms become (250 + 99) / 100 = 3 real ms, and 1 becomes 1.
    return std::chrono::milliseconds((virtualMs + Clock::kVirtualMsPerRealMs - 1) /
                                     Clock::kVirtualMsPerRealMs);
}

bool VirtualWaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                    DWORD timeoutMs, const std::function<bool()>& pred) {
    if (timeoutMs == kInfinite) {
        while (!cv.wait_for(lock, kClockRealSlice, pred)) {
        }
        return true;
    }
    const std::uint64_t start = Clock::Now();
    const std::uint64_t deadline = start + timeoutMs;
    const std::uint64_t steps = std::max<std::uint64_t>(RealShareOf(timeoutMs).count(), 1);
    for (std::uint64_t step = 1; Clock::Now() < deadline; ++step) {
        if (cv.wait_for(lock, kClockRealSlice, pred)) return true;
        // Computed from start each time so rounding does not add up: 250 ms in 3 steps gives 83,
        // 166 and 250.
        RaiseVirtualNow(start + std::min<std::uint64_t>(timeoutMs, timeoutMs * step / steps));
    }
    // Another thread may have moved time past the deadline before any wait here, so pred is asked
    // once more, with the lock held.
    return pred();
}

}  // namespace

std::uint64_t Clock::Now() {
    auto& clock = TheClock();
    if (clock.isVirtual.load()) return clock.virtualNow.load();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

DWORD Clock::TickCount() { return static_cast<DWORD>(Now()); }

std::int64_t Clock::UnixTime() {
    auto& clock = TheClock();
    if (!clock.isVirtual.load()) return static_cast<std::int64_t>(std::time(nullptr));
    std::int64_t unixMs = static_cast<std::int64_t>(clock.virtualNow.load()) + clock.unixOffsetMs.load();
    // Rounds down before 1970 too: -1 ms gives -1 s and -1500 ms gives -2 s, where plain division
    // would give 0 and -1.
    return unixMs >= 0 ? unixMs / 1000 : -((-unixMs + 999) / 1000);
}

std::tm Clock::LocalTime() {
    std::time_t now = static_cast<std::time_t>(UnixTime());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

void Clock::Sleep(DWORD ms) {
    if (!IsVirtual()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    const std::uint64_t start = Now();
    if (ms == 0) {
        std::this_thread::yield();
    } else {
        std::this_thread::sleep_for(RealShareOf(ms));
    }
    RaiseVirtualNow(start + ms);
}

bool Clock::WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                    DWORD timeoutMs, const std::function<bool()>& pred) {
    if (IsVirtual()) return VirtualWaitFor(cv, lock, timeoutMs, pred);
    if (timeoutMs == kInfinite) {
        cv.wait(lock, pred);
        return true;
    }
    return cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), pred);
}

void Clock::InstallVirtual(std::uint64_t startMs, std::int64_t unixTime) {
    auto& clock = TheClock();
    clock.virtualNow.store(startMs);
    clock.unixOffsetMs.store(unixTime * 1000 - static_cast<std::int64_t>(startMs));
    // Set last, so a thread that sees virtual mode also sees the counter and offset stored above.
    clock.isVirtual.store(true);
}

void Clock::InstallReal() { TheClock().isVirtual.store(false); }

bool Clock::IsVirtual() { return TheClock().isVirtual.load(); }

void Clock::Advance(std::uint64_t ms) {
    if (!IsVirtual()) return;
    // Fixed before anything fires, so a Sleep inside OnTime uses up part of ms instead of adding
    // to it.
    const std::uint64_t target = Now() + ms;
    FireDueSchedulers(Now());
    // From 0 with ms 100 and due times 30 and 120, time stops at 30, fires, then goes on to 100;
    // 120 stays pending.
    while (auto due = NextDueAfter(Now())) {
        if (*due > target) break;
        RaiseVirtualNow(*due);
        FireDueSchedulers(Now());
    }
    RaiseVirtualNow(target);
}

void Clock::SetUnixTime(std::int64_t unixTime) {
    auto& clock = TheClock();
    clock.unixOffsetMs.store(unixTime * 1000 - static_cast<std::int64_t>(clock.virtualNow.load()));
}

void Clock::AddScheduler(Scheduler* scheduler) {
    auto& clock = TheClock();
    std::lock_guard guard(clock.schedulersLock);
    clock.schedulers.push_back(scheduler);
}

void Clock::RemoveScheduler(Scheduler* scheduler) {
    auto& clock = TheClock();
    std::lock_guard guard(clock.schedulersLock);
    std::erase(clock.schedulers, scheduler);
}

}  // namespace plat
