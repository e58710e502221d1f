#pragma once
// A short watch for a condition another thread is about to make true,
// before the caller blocks on it: a thread that is awake answers within
// microseconds, far sooner than a sleeping thread is woken on a busy
// machine. Counted in real time, never on the platform clock (which tests
// stop), and yielding while it watches.

#include <cstdint>
#include <functional>

namespace plat {

// Whether done() held within the real nanoseconds given.
bool WatchBriefly(const std::function<bool()>& done, std::int64_t nanoseconds);

}  // namespace plat
