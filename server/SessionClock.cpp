/*
 * Turns elapsed milliseconds into a minute, held within the day at both ends.
 */
#include "server/SessionClock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinuteMs = 60'000;

}  // namespace

SessionClock::SessionClock(int startMinute, double speed, std::uint64_t startMs)
    : startMinute_(std::clamp(startMinute, 0, kLastMinute)), minuteMs_(kMinuteMs / speed), startMs_(startMs) {}

int SessionClock::Minute(std::uint64_t nowMs) const {
    // Before the start the unsigned difference would wrap to a huge value, so it counts as zero.
    const double passed = nowMs > startMs_ ? static_cast<double>(nowMs - startMs_) / minuteMs_ : 0;
    return static_cast<int>(std::min<double>(startMinute_ + std::floor(passed), kLastMinute));
}
