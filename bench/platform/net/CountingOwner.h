/*
 * Lets a benchmark wait on its own thread for network events that arrive as window messages. The
 * constructor makes the window, PumpUntil dispatches messages, and the window procedure turns them
 * into counts that the waiting condition reads. The counts are one static object shared by all
 * instances, which is why only one owner can be in use at a time.
 */
#pragma once
// The owner window of a benchmark's transport connections: counts the
// logins and the complete answers its connections report. One at a time.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/net/CommEvent.h"
#include "platform/sys/Clock.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"

namespace transportbench {

class CountingOwner {
public:
    struct Counts {
        std::size_t logins = 0;
        std::size_t answers = 0;
    };

    CountingOwner() {
        // The static initialiser registers the class once per process, however many owners are
        // made.
        static const bool registered = [] {
            WNDCLASS cls;
            cls.lpfnWndProc = &CountingOwner::Proc;
            cls.lpszClassName = "BenchOwner";
            return RegisterClass(&cls) != 0;
        }();
        (void)registered;
        hwnd_ = CreateWindowEx(0, "BenchOwner", "", 0, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
        // Clears what an earlier owner counted.
        Current() = {};
    }
    ~CountingOwner() { DestroyWindow(hwnd_); }
    CountingOwner(const CountingOwner&) = delete;
    CountingOwner& operator=(const CountingOwner&) = delete;

    HWND Handle() const { return hwnd_; }
    // The reference shows the live counts, so it changes as messages are pumped.
    const Counts& Reported() const { return Current(); }

    // Pumps until reached(counts) holds; false when it did not within the
    // longest wait.
    template <class Reached>
    bool PumpUntil(Reached reached, std::uint64_t longestMs = 10000) const {
        auto& queue = plat::ThreadQueue::Current();
        const std::uint64_t end = plat::Clock::Now() + longestMs;
        // The condition is tested before and after pumping, so a count just reached ends the loop
        // without another wait. The time limit comes after a pump, so even a limit of 0 handles
        // waiting messages once.
        while (!reached(Current())) {
            queue.Mark();
            plat::PumpWaitingMessages();
            if (reached(Current())) break;
            if (plat::Clock::Now() > end) return false;
            // The time given is only 50 ms ahead, so that the limit is looked at again.
            queue.WaitForArrival(plat::Clock::Now() + 50);
        }
        return true;
    }
    // Pumps until there are as many answers and a login.
    bool PumpUntilAnswers(std::size_t target) const {
        return PumpUntil([target](const Counts& counts) { return counts.answers >= target && counts.logins > 0; });
    }

private:
    static Counts& Current() {
        static Counts counts;
        return counts;
    }
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // The same string yields the same message number throughout the session, so it is looked
        // up once.
        static const UINT commData = RegisterWindowMessage("ZEL Comm Data");
        if (message != commData) return DefWindowProc(hwnd, message, wParam, lParam);
        const auto* event = reinterpret_cast<const CommEvent*>(lParam);
        if (event->eventCode == CommEvent::kLoginAnswer) ++Current().logins;
        // Parts of an unfinished answer are not counted.
        if (event->eventCode == CommEvent::kAnswerData && event->state == CommEvent::kComplete) {
            ++Current().answers;
            // Reads the last byte of the answer and keeps the compiler from dropping that read.
            benchmark::DoNotOptimize(event->packet[event->totalLength - 1]);
        }
        return 0;
    }

    HWND hwnd_;
};

}  // namespace transportbench
