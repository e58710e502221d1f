/*
 * Polls a condition, yielding between tries, until it holds or a monotonic deadline passes. The
 * condition is tested before the clock, so even a zero budget tries it once.
 */
#include "platform/sys/BriefWait.h"

#include <ctime>
#include <thread>

namespace plat {
namespace {

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * std::int64_t{1'000'000'000} + now.tv_nsec;
}

}  // namespace

bool WatchBriefly(const std::function<bool()>& done, std::int64_t nanoseconds) {
    const std::int64_t until = MonotonicNs() + nanoseconds;
    while (!done()) {
        if (MonotonicNs() >= until) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace plat
