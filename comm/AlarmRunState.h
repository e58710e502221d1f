#pragma once
// Whether price-alarm monitoring runs: one program-wide word, 1 while it
// runs, -1 (its value at start) while it is stopped; any other value
// counts as stopped. The alarm list reads it; WaitAlarmState is its only
// writer.

#include <cstdint>

inline constexpr std::int32_t kAlarmsRunning = 1;
inline constexpr std::int32_t kAlarmsStopped = -1;

std::int32_t AlarmRunState();
// Stores the state and waits until the word holds it: at once when it
// already does, else in steps of 200 ms on the platform clock, at most
// 100 of them while another writer keeps changing it.
void WaitAlarmState(std::int32_t state);
