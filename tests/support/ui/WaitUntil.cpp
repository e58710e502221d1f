/*
 * Polls a condition about every 100 microseconds, dispatching waiting messages before each check,
 * until it holds or the limit passes on the real clock.
 */
#include "tests/support/ui/WaitUntil.h"

#include <thread>

#include "platform/win/MessageApi.h"

namespace testsupport {

::testing::AssertionResult WaitUntil(const std::function<bool()>& condition, std::string_view what, int limitMs) {
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::milliseconds(limitMs);
    for (;;) {
        if (plat::HasMessageQueue()) plat::PumpWaitingMessages();
        if (condition()) return ::testing::AssertionSuccess();
        // Looked at after the condition, so even a limit of 0 gives it one try.
        if (std::chrono::steady_clock::now() - start >= limit) {
            return ::testing::AssertionFailure() << "gave up waiting for " << what << " after " << limitMs << " ms";
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

}  // namespace testsupport
