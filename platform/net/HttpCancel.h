#pragma once
// Lets any thread end a transfer that runs on another: the transfer then
// ends as Cancelled. A token serves one transfer at a time and stays
// cancelled once cancelled.

#include <atomic>
#include <functional>
#include <mutex>

#include "platform/sys/ProjectLock.h"

namespace plat {

class HttpCancel {
public:
    void Cancel();
    bool IsCancelled() const { return cancelled_; }

    // For the transfer: how to wake it while it waits; empty when it ends.
    void SetWaker(std::function<void()> wake);

private:
    std::atomic<bool> cancelled_{false};
    Mutex lock_;
    std::function<void()> wake_;
};

}  // namespace plat
