#pragma once
// An event: a manual-reset event stays signaled until reset and releases
// every waiter; an auto-reset event releases one waiter and resets.

#include "platform/sys/detail/ThreadSyncObject.h"

namespace plat::detail {

class EventObject : public ThreadSyncObject {
public:
    EventObject(bool manualReset, bool signaled) : manualReset_(manualReset), signaled_(signaled) {}

    void Set() { signaled_ = true; }
    void Reset() { signaled_ = false; }

    bool IsSignaled(DWORD) const override { return signaled_; }
    bool Acquire(DWORD) override {
        if (!manualReset_) signaled_ = false;
        return false;
    }

private:
    const bool manualReset_;
    bool signaled_;
};

}  // namespace plat::detail
