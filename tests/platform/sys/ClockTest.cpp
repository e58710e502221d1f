/*
 * Checks a clock that can run on real or on virtual time. Under virtual time the tests move it
 * with Advance, Sleep or a timed wait, and Advance stops at each due time on the way to call the
 * registered schedulers. RecordingScheduler registers itself, reports its next due time and
 * records each call. The clock is shared state, so the fixture installs virtual time before each
 * of its tests and real time after it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"

namespace {

// 2500 ms short of the largest 32-bit value, so that a test can cross the tick count's wrap with a
// small step.
constexpr std::uint64_t kNearWrap = 0xFFFFFFFFull - 2500;
constexpr std::int64_t kUnixStart = 1700000000;  // 2023-11-15 06:13:20 in Shanghai

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { plat::Clock::InstallVirtual(kNearWrap, kUnixStart); }
    void TearDown() override { plat::Clock::InstallReal(); }
};

// A timer-like scheduler: a period, and one-shot due times added on the way.
class RecordingScheduler : public plat::Clock::Scheduler {
public:
    RecordingScheduler(std::uint64_t first, std::uint64_t period) : next_(first), period_(period) {
        plat::Clock::AddScheduler(this);
    }
    // The clock was given a bare pointer, so it has to be taken back before the object goes away.
    ~RecordingScheduler() override { plat::Clock::RemoveScheduler(this); }

    bool NextDue(std::uint64_t& due) const override {
        due = next_;
        return true;
    }
    // Moves next_ past now, skipping missed periods, so that the same due time is not reported
    // again.
    void OnTime(std::uint64_t now) override {
        fired.push_back(now);
        while (next_ <= now) next_ += period_;
        if (onTime) onTime(now);
    }

    std::vector<std::uint64_t> fired;
    std::function<void(std::uint64_t)> onTime;

private:
    std::uint64_t next_;
    std::uint64_t period_;
};

TEST_F(ClockTest, TickCountWrapsWhileNowKeepsCounting) {
    EXPECT_EQ(GetTickCount(), static_cast<DWORD>(kNearWrap));
    plat::Clock::Advance(3000);
    EXPECT_EQ(plat::Clock::Now(), kNearWrap + 3000);
    // 3000 ms is 500 past the largest 32-bit value, and the step from that value to 0 takes one:
    // 499.
    EXPECT_EQ(GetTickCount(), 499u);
    // Differences of tick counts still measure elapsed time across the wrap.
    EXPECT_EQ(static_cast<DWORD>(GetTickCount() - static_cast<DWORD>(kNearWrap)), 3000u);
}

TEST_F(ClockTest, AdvanceFiresEveryDueTimeInOrder) {
    const std::uint64_t start = plat::Clock::Now();
    RecordingScheduler second(start + 1000, 1000);
    // With a period far beyond the 10000 ms advanced, this one fires once, between the second and
    // third tick of the other.
    RecordingScheduler oneShot(start + 2500, 100000);
    std::vector<char> order;
    second.onTime = [&](std::uint64_t) { order.push_back('s'); };
    oneShot.onTime = [&](std::uint64_t) { order.push_back('o'); };
    plat::Clock::Advance(10000);
    ASSERT_EQ(second.fired.size(), 10u);
    for (std::uint64_t i = 0; i < 10; ++i) EXPECT_EQ(second.fired[i], start + 1000 * (i + 1));
    EXPECT_EQ(oneShot.fired, std::vector<std::uint64_t>{start + 2500});
    EXPECT_EQ(std::string(order.begin(), order.end()), "ssossssssss");
    EXPECT_EQ(plat::Clock::Now(), start + 10000);
}

TEST_F(ClockTest, DueTimesAddedDuringOnTimeFireInTheSameAdvance) {
    const std::uint64_t start = plat::Clock::Now();
    RecordingScheduler chain(start + 100, 1000000);
    std::vector<std::uint64_t> order;
    RecordingScheduler* late = nullptr;
    chain.onTime = [&](std::uint64_t now) {
        order.push_back(now);
        // Added at start + 100 and due at start + 150, inside the same Advance(200); the check
        // keeps it to one.
        if (!late) late = new RecordingScheduler(now + 50, 1000000);
    };
    plat::Clock::Advance(200);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->fired, std::vector<std::uint64_t>{start + 150});
    delete late;
    // What was already due fires at the start of the next Advance, once.
    RecordingScheduler overdue(start, 1000000);
    // Advancing by zero still fires what is due, and passes the current time, start + 200, not the
    // missed one.
    plat::Clock::Advance(0);
    EXPECT_EQ(overdue.fired, std::vector<std::uint64_t>{start + 200});
}

TEST_F(ClockTest, SleepAndTimedWaitsAdvanceVirtualTime) {
    const std::uint64_t start = plat::Clock::Now();
    RecordingScheduler timer(start + 100, 100);
    Sleep(250);
    EXPECT_EQ(plat::Clock::Now(), start + 250);
    EXPECT_TRUE(timer.fired.empty());  // Sleep pumps nothing

    std::mutex lock;
    std::condition_variable cv;
    std::unique_lock guard(lock);
    // A condition that stays false uses up the whole 5000 ms of virtual time; one that already
    // holds, as below, uses none.
    EXPECT_FALSE(plat::Clock::WaitFor(cv, guard, 5000, [] { return false; }));
    EXPECT_EQ(plat::Clock::Now(), start + 5250);
    EXPECT_TRUE(plat::Clock::WaitFor(cv, guard, 0, [] { return true; }));
    EXPECT_EQ(plat::Clock::Now(), start + 5250);
}

TEST_F(ClockTest, PollingLoopAroundRealWorkerMakesProgress) {
    struct Shared {
        std::atomic<bool> go{false};
        std::atomic<bool> done{false};
    } shared;
    // The worker uses shared through a bare pointer, so the test waits for it to end before shared
    // goes out of scope.
    HANDLE worker = CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
        auto* s = static_cast<Shared*>(p);
        while (!s->go) Sleep(50);
        s->done = true;
        return 0;
    }, &shared, 0, nullptr);
    ASSERT_TRUE(worker);
    shared.go = true;
    const std::uint64_t start = plat::Clock::Now();
    DWORD waited = 0;
    while (!shared.done && waited < 60000) {
        Sleep(200);
        waited += 200;
    }
    EXPECT_TRUE(shared.done);
    // At least, not exactly, because the worker's own sleeps may move the same clock.
    EXPECT_GE(plat::Clock::Now(), start + waited);
    EXPECT_EQ(WaitForSingleObject(worker, 60000), WAIT_OBJECT_0);
    CloseHandle(worker);
}

TEST_F(ClockTest, UnixAndLocalTimeFollowVirtualTime) {
    EXPECT_EQ(plat::Clock::UnixTime(), kUnixStart);
    std::tm local = plat::Clock::LocalTime();
    EXPECT_EQ(local.tm_year + 1900, 2023);
    EXPECT_EQ(local.tm_mon + 1, 11);
    EXPECT_EQ(local.tm_mday, 15);
    EXPECT_EQ(local.tm_hour, 6);
    // From 06:13:20 to midnight is 17:46:40, or 64000 seconds.
    plat::Clock::Advance(63999999);  // one millisecond before midnight
    EXPECT_EQ(plat::Clock::LocalTime().tm_mday, 15);
    plat::Clock::Advance(1);
    EXPECT_EQ(plat::Clock::LocalTime().tm_mday, 16);
    plat::Clock::SetUnixTime(0);
    EXPECT_EQ(plat::Clock::UnixTime(), 0);
    EXPECT_EQ(plat::Clock::LocalTime().tm_hour, 8);
}

TEST(RealClockTest, RealTimeMovesWithoutAdvance) {
    plat::Clock::InstallReal();
    ASSERT_FALSE(plat::Clock::IsVirtual());
    const std::uint64_t before = plat::Clock::Now();
    plat::Clock::Advance(100000);  // no effect on real time
    EXPECT_LT(plat::Clock::Now() - before, 100000u);
    EXPECT_NEAR(static_cast<double>(plat::Clock::UnixTime()), static_cast<double>(std::time(nullptr)), 2.0);
}

}  // namespace
