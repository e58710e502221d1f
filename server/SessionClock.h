#pragma once
// The clock of a replayed trading day: from its start minute (minutes
// after midnight) it runs at the given speed of real time, measured on the
// network clock (speed 60: one minute a second).

#include <cstdint>

class SessionClock {
public:
    SessionClock(int startMinute, double speed, std::uint64_t startMs);

    // The minute of the day at the time; never past the day's last minute.
    int Minute(std::uint64_t nowMs) const;
    // Real milliseconds one minute of the day takes.
    double MinuteMs() const { return minuteMs_; }

    static constexpr int kLastMinute = 24 * 60 - 1;

private:
    int startMinute_;
    double minuteMs_;
    std::uint64_t startMs_;
};
