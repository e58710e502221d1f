#pragma once
// The one way a test waits for another thread: bounded in real time, and
// dispatching the waiting thread's messages meanwhile when it has a queue
// (so its senders are served and what is posted to it arrives); a thread
// that never used the window manager is left without one. The limit is
// generous: a real display backend under a loaded machine takes seconds
// per page, and only a failing wait ever reaches it.
//
//   ASSERT_TRUE(testsupport::WaitUntil([&] { return done.load(); }, "the worker's send"));

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace testsupport {

inline constexpr int kWaitLimitMs = 30000;

// Success as soon as `condition` holds; a failure naming `what` once
// `limitMs` real milliseconds have passed without it.
::testing::AssertionResult WaitUntil(const std::function<bool()>& condition, std::string_view what = "the condition",
                                     int limitMs = kWaitLimitMs);

}  // namespace testsupport
