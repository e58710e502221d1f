#pragma once
// A mutex: owned by one thread, recursively; abandoned when its owner ends
// while holding it, which the next wait reports once.

#include "platform/sys/detail/ThreadSyncObject.h"

namespace plat::detail {

class MutexObject : public ThreadSyncObject {
public:
    // Takes ownership for the thread at creation (initialOwner).
    explicit MutexObject(DWORD initialOwner);

    // Releases one level of the thread's ownership; false when the thread
    // does not own it.
    bool Release(DWORD threadId);

    bool IsSignaled(DWORD threadId) const override;
    bool Acquire(DWORD threadId) override;
    void OnThreadExit(DWORD threadId) override;

private:
    DWORD owner_ = 0;
    DWORD depth_ = 0;
    bool abandoned_ = false;
};

}  // namespace plat::detail
