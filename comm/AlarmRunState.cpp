/*
 * Keeps the run state in one atomic word and changes it by storing, sleeping and reading back, so
 * that a competing store made during the sleep is noticed and overwritten in the next step.
 */
#include "comm/AlarmRunState.h"

#include <atomic>

#include "platform/sys/ThreadApi.h"

namespace {

constexpr DWORD kStepMs = 200;
// With steps of 200 ms this bounds the wait at about 20 seconds.
constexpr int kMostSteps = 100;

std::atomic<std::int32_t>& Word() {
    static std::atomic<std::int32_t> word{kAlarmsStopped};
    return word;
}

}  // namespace

std::int32_t AlarmRunState() { return Word().load(std::memory_order_relaxed); }

void WaitAlarmState(std::int32_t state) {
    std::atomic<std::int32_t>& word = Word();
    if (word.load(std::memory_order_relaxed) == state) return;
    for (int step = 0; step < kMostSteps; ++step) {
        word.store(state, std::memory_order_relaxed);
        Sleep(kStepMs);
        if (word.load(std::memory_order_relaxed) == state) return;
    }
}
