/*
 * Times sent messages, posted messages, window checks and timers on small popup windows that share
 * one window procedure. The same-thread benchmarks use a window of their own thread; the
 * cross-thread ones use a window whose helper thread pumps its messages until it is closed. The
 * timer benchmark swaps in a virtual clock, so its time moves only when advanced.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "platform/sys/Clock.h"
#include "platform/win/MessageApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"

namespace {

LRESULT BenchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The send benchmarks feed this result into the next send (0, 1, 2...), so every call depends
    // on the one before.
    if (message == WM_USER) return static_cast<LRESULT>(wParam + 1);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeBenchWindow() {
    // The static runs the registration once per process, even when two threads make their first
    // window together.
    static const bool registered = [] {
        WNDCLASS cls;
        cls.lpfnWndProc = BenchProc;
        cls.lpszClassName = "BenchWindow";
        return RegisterClass(&cls) != 0;
    }();
    (void)registered;
    return CreateWindowEx(0, "BenchWindow", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(),
                          nullptr);
}

// A window owned by a thread of its own that pumps until told to stop.
class ForeignWindow {
public:
    // Returns only once the helper thread has published its window, so Window() never gives the
    // empty handle.
    ForeignWindow() : thread_([this] { Run(); }) {
        while (!window_.load()) std::this_thread::yield();
    }
    ~ForeignWindow() {
        // WM_CLOSE reaches DefWindowProc, which destroys the window; the loop in Run then sees
        // IsWindow fail and ends, which lets join return. No quit message is involved.
        PostMessage(window_, WM_CLOSE, 0, 0);
        thread_.join();
    }
    HWND Window() const { return window_; }

private:
    void Run() {
        const HWND own = MakeBenchWindow();
        window_ = own;
        MSG msg;
        while (IsWindow(own) && GetMessage(&msg, HWND(), 0, 0)) DispatchMessage(&msg);
    }

    std::atomic<HWND> window_{HWND()};
    // Declared after window_ so that the handle is initialized before the thread starts and stores
    // into it.
    std::thread thread_;
};

void BM_SendMessageSameThread(benchmark::State& state) {
    const HWND hwnd = MakeBenchWindow();
    WPARAM value = 0;
    for (auto _ : state) value = static_cast<WPARAM>(SendMessage(hwnd, WM_USER, value, 0));
    benchmark::DoNotOptimize(value);
    DestroyWindow(hwnd);
}
BENCHMARK(BM_SendMessageSameThread);

void BM_PostMessageAndDispatch(benchmark::State& state) {
    const HWND hwnd = MakeBenchWindow();
    MSG msg;
    for (auto _ : state) {
        PostMessage(hwnd, WM_USER, 1, 0);
        // Removes the message just posted, so the queue does not grow from one iteration to the
        // next.
        PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE);
        DispatchMessage(&msg);
    }
    DestroyWindow(hwnd);
}
BENCHMARK(BM_PostMessageAndDispatch);

void BM_SendMessageCrossThread(benchmark::State& state) {
    ForeignWindow foreign;
    WPARAM value = 0;
    for (auto _ : state) value = static_cast<WPARAM>(SendMessage(foreign.Window(), WM_USER, value, 0));
    benchmark::DoNotOptimize(value);
}
// Part of the work runs on the other thread, which this thread's processor time would miss.
BENCHMARK(BM_SendMessageCrossThread)->UseRealTime();

void BM_IsWindowFromAnotherThread(benchmark::State& state) {
    ForeignWindow foreign;
    BOOL alive = FALSE;
    for (auto _ : state) alive = IsWindow(foreign.Window());
    benchmark::DoNotOptimize(alive);
}
BENCHMARK(BM_IsWindowFromAnotherThread);

// One timer falls due per virtual millisecond among state.range(0)
// timers of one window; each iteration advances the clock a millisecond
// and dispatches that timer's WM_TIMER.
void BM_PumpHoldingTimers(benchmark::State& state) {
    plat::Clock::InstallVirtual(0, 1700000000);
    const HWND hwnd = MakeBenchWindow();
    const auto count = static_cast<UINT>(state.range(0));
    for (UINT id = 1; id <= count; ++id) {
        // The period equals the number of timers and the starts lie 1 ms apart. With 100 timers,
        // the first is set at 0 and due at 100, the second set at 1 and due at 101, so their due
        // times never bunch up.
        SetTimer(hwnd, id, count, nullptr);
        plat::Clock::Advance(1);
    }
    for (auto _ : state) plat::Clock::Advance(1);
    DestroyWindow(hwnd);
    // Puts real time back for the benchmarks that run afterwards.
    plat::Clock::InstallReal();
}
BENCHMARK(BM_PumpHoldingTimers)->Arg(100)->Arg(10000);

}  // namespace
