/*
 * Gives the time from the monotonic clock, or from a stored value while the clock is held. The
 * state is atomic, so one thread may move the time while another reads it. Advance and Release
 * store their change before they call the waker, so a woken thread already sees it.
 */
#include "platform/net/NetClock.h"

#include <time.h>

#include <atomic>

namespace plat::detail {
namespace {

std::atomic<bool> g_held{false};
std::atomic<std::uint64_t> g_heldNow{0};
std::atomic<void (*)()> g_waker{nullptr};

std::uint64_t RealNowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

}  // namespace
}  // namespace plat::detail

namespace plat {

std::uint64_t NetClock::NowMs() { return detail::g_held ? detail::g_heldNow.load() : detail::RealNowMs(); }

void NetClock::Hold() {
    // Stored before the flag, so a reader that finds the clock held also finds its time.
    detail::g_heldNow = detail::RealNowMs();
    detail::g_held = true;
}

void NetClock::Advance(std::uint64_t ms) {
    detail::g_heldNow += ms;
    if (auto wake = detail::g_waker.load()) wake();
}

void NetClock::Release() {
    detail::g_held = false;
    if (auto wake = detail::g_waker.load()) wake();
}

bool NetClock::IsHeld() { return detail::g_held; }

void NetClock::SetWaker(void (*wake)()) { detail::g_waker = wake; }

}  // namespace plat
