/*
 * Takes the stop signals synchronously instead of through handlers. The constructor blocks them,
 * so it has to run before other threads start; Wait then collects them one by one, and BoundStop
 * limits the time the shutdown after it may take.
 */
#include "server/StopSignals.h"

#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "platform/sys/Clock.h"

namespace {

// How often the bounded stop looks for a second signal.
constexpr DWORD kLookMs = 100;

bool IsStop(int signal) { return signal == SIGTERM || signal == SIGINT; }

}  // namespace

StopSignals::StopSignals(DWORD stopMs) : stopMs_(stopMs) {
    sigemptyset(&signals_);
    for (int signal : {SIGINT, SIGTERM, SIGUSR1}) sigaddset(&signals_, signal);
    pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
}

void StopSignals::Wait(double stopAfterSeconds, const std::function<void()>& dropClients) const {
    timespec limit{};
    clock_gettime(CLOCK_MONOTONIC, &limit);
    limit.tv_sec += static_cast<time_t>(stopAfterSeconds);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Waits a second at most, so that the time limit is looked at again without a signal.
        timespec wait{1, 0};
        if (stopAfterSeconds > 0) {
            if (now.tv_sec >= limit.tv_sec) return;
            wait.tv_sec = std::min<time_t>(1, limit.tv_sec - now.tv_sec);
        }
        const int signal = sigtimedwait(&signals_, nullptr, &wait);
        if (signal == SIGUSR1) dropClients();
        if (IsStop(signal)) return;
    }
}

void StopSignals::BoundStop() const {
    // The detached thread may outlive this object, so it copies what it needs. A shutdown that
    // finishes in time ends it with the process.
    std::thread([signals = signals_, stopMs = stopMs_] {
        const std::uint64_t end = plat::Clock::Now() + stopMs;
        // A zero timeout only polls; SIGUSR1 is taken here without effect.
        const timespec now{0, 0};
        while (plat::Clock::Now() < end && !IsStop(sigtimedwait(&signals, nullptr, &now))) plat::Clock::Sleep(kLookMs);
        std::fprintf(stderr, "jolenstar-server: ended before the stop was done; the folder's next start puts right "
                             "what it left\n");
        _exit(1);
    }).detach();
}
