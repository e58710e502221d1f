/*
 * Drives window and thread timers with a clock that moves only when a test advances it, so due
 * times can be checked to the millisecond. Advancing on the window's own thread also delivers the
 * timers that fall due, which is why most tests read their counts without pumping. Advancing on
 * another thread leaves them for a later Pump.
 */
#include <atomic>
#include <thread>

#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/WindowApi.h"
#include "tests/platform/win/WindowTest.h"

namespace wintest {
namespace {

using TimerTest = WindowTest;

// Ten periods of 1000 ms give ten ticks. ticks[3] is taken at 4 s, 1000 ms before the wrap, and
// ticks[6] at 7 s, 2000 ms after it, so the earlier value is the larger. The eleventh tick comes
// at exactly 11000 ms, not at 10999.
TEST_F(TimerTest, TimerFiresOncePerPeriodAcrossTheTickWrap) {
    const HWND top = MakeTopLevel();
    std::vector<DWORD> ticks;
    Handle(top, WM_TIMER, [&](HWND, UINT, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        EXPECT_EQ(id, 77u);
        ticks.push_back(GetTickCount());
        return 0;
    });
    ASSERT_EQ(SetTimer(top, 77, 1000, nullptr), 77u);
    plat::Clock::Advance(10000);
    ASSERT_EQ(ticks.size(), 10u);
    // The fixture starts 5 s before GetTickCount wraps.
    EXPECT_GT(ticks[3], ticks[6]);
    plat::Clock::Advance(999);
    EXPECT_EQ(ticks.size(), 10u);
    plat::Clock::Advance(1);
    EXPECT_EQ(ticks.size(), 11u);
}

struct Channel {
    int ticks = 0;
};

void ChannelTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD) {
    EXPECT_EQ(message, WM_TIMER);
    // The timer id is the address of a Channel, which must stay alive while its timer runs.
    auto* channel = reinterpret_cast<Channel*>(id);
    if (++channel->ticks == 2) KillTimer(hwnd, id);  // inside its own callback
}

// The first timer fires at 150 and 300 ms, the second at 1000 and 2000 ms, and each kills itself
// on its second tick. Killing the first again therefore fails. Ticks with a callback do not reach
// the window procedure, so no WM_TIMER is logged.
TEST_F(TimerTest, CallbackTimersUseObjectAddressesAsIdsAndMayKillThemselves) {
    const HWND hidden = MakeTopLevel(WS_POPUP, {0, 0, 1, 1});
    Channel first;
    Channel second;
    const auto firstId = reinterpret_cast<UINT_PTR>(&first);
    const auto secondId = reinterpret_cast<UINT_PTR>(&second);
    EXPECT_EQ(SetTimer(hidden, firstId, 150, ChannelTimerProc), firstId);
    EXPECT_EQ(SetTimer(hidden, secondId, 1000, ChannelTimerProc), secondId);
    plat::Clock::Advance(3000);
    EXPECT_EQ(first.ticks, 2);
    EXPECT_EQ(second.ticks, 2);
    EXPECT_FALSE(KillTimer(hidden, firstId));
    EXPECT_TRUE(Messages(hidden, {WM_TIMER}).empty());
}

// Set again at 100 ms, the timer is due at 250 ms. The check at 200 ms would find a message if the
// first due time of 150 ms still counted.
TEST_F(TimerTest, SettingATimerAgainRestartsItsPeriod) {
    const HWND top = MakeTopLevel();
    SetTimer(top, 1, 150, nullptr);
    plat::Clock::Advance(100);
    SetTimer(top, 1, 150, nullptr);  // a newer batch replaces the pending one
    plat::Clock::Advance(100);
    EXPECT_TRUE(Messages(top, {WM_TIMER}).empty());
    plat::Clock::Advance(50);
    EXPECT_EQ(Messages(top, {WM_TIMER}).size(), 1u);
}

int g_threadTimerTicks = 0;

void ThreadTimerProc(HWND hwnd, UINT, UINT_PTR, DWORD) {
    EXPECT_FALSE(hwnd);
    ++g_threadTimerTicks;
}

// Without a window, SetTimer picks the id. Passing that id back replaces the timer: 1000 ms at a
// period of 200 gives 5 ticks, where the old period would give 10.
TEST_F(TimerTest, ThreadTimersGetTheirOwnIds) {
    g_threadTimerTicks = 0;
    const UINT_PTR id = SetTimer(HWND(), 0, 100, ThreadTimerProc);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(SetTimer(HWND(), id, 200, ThreadTimerProc), id);
    plat::Clock::Advance(1000);
    EXPECT_EQ(g_threadTimerTicks, 5);
    EXPECT_TRUE(KillTimer(HWND(), id));
}

// Ten periods pass unpumped, yet a single WM_TIMER is waiting.
TEST_F(TimerTest, ATimerThatIsNotPumpedComesOnce) {
    const HWND top = MakeTopLevel();
    SetTimer(top, 3, 100, nullptr);
    // Time moves on another thread; this one does not pump meanwhile.
    std::thread([] { plat::Clock::Advance(1000); }).join();
    Pump();
    EXPECT_EQ(Messages(top, {WM_TIMER}).size(), 1u);
}

// The log outlives the window, so an unchanged count after DestroyWindow shows that no further
// tick was delivered.
TEST_F(TimerTest, TimersDieWithTheirWindowAndMayBeSetFromAnotherThread) {
    const HWND top = MakeTopLevel();
    EXPECT_EQ(SetTimer(HWND(0x12345u), 1, 100, nullptr), 0u);
    std::thread([&] { SetTimer(top, 9, 100, nullptr); }).join();
    plat::Clock::Advance(100);
    EXPECT_EQ(Messages(top, {WM_TIMER}).size(), 1u);
    DestroyWindow(top);
    plat::Clock::Advance(1000);
    EXPECT_EQ(Messages(top, {WM_TIMER}).size(), 1u);
}

}  // namespace
}  // namespace wintest
