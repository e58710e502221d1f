#include <gtest/gtest.h>

#include "comm/AlarmRunState.h"
#include "platform/sys/Clock.h"

namespace {

// Virtual milliseconds a wait for the state took.
std::uint64_t WaitTime(std::int32_t state) {
    const std::uint64_t start = plat::Clock::Now();
    WaitAlarmState(state);
    EXPECT_EQ(AlarmRunState(), state);
    return plat::Clock::Now() - start;
}

TEST(AlarmRunStateTest, AChangeTakesOneStepAndTheSameStateNone) {
    // The word is the process's: whatever an earlier test left, stop first.
    WaitTime(kAlarmsStopped);
    EXPECT_EQ(WaitTime(kAlarmsStopped), 0U);
    EXPECT_EQ(WaitTime(kAlarmsRunning), 200U);
    EXPECT_EQ(WaitTime(kAlarmsRunning), 0U);
    EXPECT_EQ(WaitTime(kAlarmsStopped), 200U);
    EXPECT_EQ(WaitTime(kAlarmsStopped), 0U);
}

}  // namespace
