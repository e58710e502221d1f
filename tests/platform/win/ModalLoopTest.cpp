/*
 * Tests the loop that runs a modal window until it is told to end, its window goes or WM_QUIT
 * arrives, and the lock that keeps an owner disabled meanwhile. Handlers steer the loop from
 * inside Run, so they are installed, and the first messages posted, before Run is called. The
 * clock is moved by hand, so a timer falls due without real waiting.
 */
#include "platform/sys/Clock.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalLoop.h"
#include "platform/win/TimerApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/detail/ModalOwnerLock.h"
#include "tests/platform/win/WindowTest.h"

namespace wintest {
namespace {

using ModalLoopTest = WindowTest;

TEST_F(ModalLoopTest, IdleKicksRunUntilAnsweredZeroAndTheLoopEndsOnRequest) {
    const HWND owner = MakeTopLevel();
    // Created without WS_VISIBLE; it is kShowOnIdle that brings it up.
    const HWND dialog = MakeTopLevel(WS_POPUP | WS_CAPTION, {10, 10, 200, 100}, owner);
    plat::ModalLoop loop(dialog, owner);
    std::vector<LPARAM> kicks;
    Handle(dialog, WM_KICKIDLE, [&](HWND, UINT, WPARAM, LPARAM count) -> std::optional<LRESULT> {
        EXPECT_TRUE(IsWindowVisible(dialog));  // shown when the queue first went idle
        kicks.push_back(count);
        // A nonzero answer asks for another kick with the count one higher. Counts 0 and 1 get 1,
        // and count 2 gets 0, which ends the round.
        if (count < 2) return 1;
        // A timer of the dialog ends it, as a timed box does.
        SetTimer(dialog, 1, 500, nullptr);
        // Advances by the timer's full period, so WM_TIMER is due as soon as the loop looks again.
        plat::Clock::Advance(500);
        return 0;
    });
    Handle(dialog, WM_TIMER, [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        loop.End(1);
        return 0;
    });
    EXPECT_EQ(loop.Run(plat::ModalLoop::kShowOnIdle), 1);
    EXPECT_FALSE(loop.IsRunning());
    EXPECT_EQ(Messages(owner, {WM_ENTERIDLE}).size(), 1u);
    // Further rounds of kicks are allowed for, so only the start of the sequence is pinned.
    ASSERT_GE(kicks.size(), 3u);
    EXPECT_EQ(kicks[0], 0);
    EXPECT_EQ(kicks[2], 2);
}

TEST_F(ModalLoopTest, QuitEndsTheLoopAndIsPostedAgain) {
    const HWND dialog = MakeTopLevel();
    plat::ModalLoop loop(dialog, HWND());
    PostQuitMessage(4);
    // -1 is the result when nothing called End.
    EXPECT_EQ(loop.Run(plat::ModalLoop::kNoEnterIdle | plat::ModalLoop::kNoKickIdle), -1);
    MSG msg;
    // The quit is back in the queue with its code 4, so a loop further out would end too.
    EXPECT_FALSE(GetMessage(&msg, HWND(), 0, 0));
    EXPECT_EQ(msg.wParam, 4u);
}

TEST_F(ModalLoopTest, LoopsNestAndEndWhenTheirWindowGoes) {
    const HWND outerWindow = MakeTopLevel();
    const HWND innerWindow = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, outerWindow);
    plat::ModalLoop outer(outerWindow, HWND());
    plat::ModalLoop inner(innerWindow, HWND());
    std::vector<std::string> steps;
    Handle(outerWindow, WM_USER, [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        steps.push_back("inner starts");
        // Posted rather than sent, so the window is still there when the inner loop starts and is
        // closed by a message which that loop serves itself.
        PostMessage(innerWindow, WM_CLOSE, 0, 0);
        steps.push_back("inner result " + std::to_string(inner.Run(plat::ModalLoop::kNoKickIdle)));
        // Runs inside the outer loop's Run, which returns 2 once this handler is done.
        outer.End(2);
        return 0;
    });
    PostMessage(outerWindow, WM_USER, 0, 0);
    EXPECT_EQ(outer.Run(plat::ModalLoop::kNoKickIdle), 2);
    EXPECT_EQ(steps, (std::vector<std::string>{"inner starts", "inner result -1"}));
    EXPECT_FALSE(IsWindow(innerWindow));
}

TEST_F(ModalLoopTest, OwnerStaysDisabledWhileTheModalWindowRuns) {
    const HWND owner = MakeTopLevel();
    const HWND dialog = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, owner);
    {
        plat::detail::ModalOwnerLock lock(owner);
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_EQ(GetActiveWindow(), dialog);
        // Enables and activates the owner while the dialog still exists.
        lock.Release(dialog);
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetActiveWindow(), owner);
    }
    EnableWindow(owner, FALSE);
    {
        plat::detail::ModalOwnerLock lock(owner);  // already disabled: left so
    }
    EXPECT_FALSE(IsWindowEnabled(owner));
}

}  // namespace
}  // namespace wintest
