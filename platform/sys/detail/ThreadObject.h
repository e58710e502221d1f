#pragma once
// A thread started by CreateThread. Signaled once its routine returned.

#include <memory>

#include "platform/sys/detail/ThreadSyncObject.h"

namespace plat::detail {

class ThreadObject : public ThreadSyncObject {
public:
    using Routine = DWORD (*)(void* parameter);

    ThreadObject(DWORD id, bool suspended) : id_(id), suspendCount_(suspended ? 1 : 0) {}

    // Starts the thread of self; false when the system has no thread to give.
    static bool Launch(const std::shared_ptr<ThreadObject>& self, Routine routine, void* parameter);

    DWORD Id() const { return id_; }
    // The suspend count before the call (under ThreadSyncTable's lock).
    DWORD Resume();
    // The exit code, or STILL_ACTIVE while running (under the lock).
    DWORD ExitCode() const;

    bool IsSignaled(DWORD threadId) const override;
    bool Acquire(DWORD threadId) override;

private:
    void Run(Routine routine, void* parameter);

    const DWORD id_;
    DWORD suspendCount_;
    bool finished_ = false;
    DWORD exitCode_ = 0;
};

}  // namespace plat::detail
