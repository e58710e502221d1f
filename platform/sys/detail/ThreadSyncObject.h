#pragma once
// A kernel object that threads can wait on through its HANDLE: a thread,
// a mutex or an event. Every call is made under ThreadSyncTable's lock.

#include "platform/base/WinTypes.h"

namespace plat::detail {

class ThreadSyncObject {
public:
    virtual ~ThreadSyncObject() = default;
    // Whether a wait by the thread would be satisfied now.
    virtual bool IsSignaled(DWORD threadId) const = 0;
    // Takes the object for the satisfied wait of the thread (an auto-reset
    // event resets, a mutex gets its owner); true when the wait ends with
    // an abandoned mutex.
    virtual bool Acquire(DWORD threadId) = 0;
    // The thread ended; a mutex it owned becomes abandoned.
    virtual void OnThreadExit(DWORD threadId) { (void)threadId; }
};

}  // namespace plat::detail
