#pragma once
// The handles of waitable kernel objects and the one lock and condition
// under which their states change and every wait checks them, so a wait on
// several objects of different kinds sees one consistent state. Timed
// waits run on the platform clock. Handles are never reused.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/base/Handle.h"
#include "platform/sys/detail/ThreadSyncObject.h"

namespace plat::detail {

class ThreadSyncTable {
public:
    static ThreadSyncTable& Instance();

    // A new handle for the object (null when handles are spent).
    HANDLE Add(std::shared_ptr<ThreadSyncObject> object);
    // Drops the handle; the object lives on while a thread still uses it.
    bool Close(HANDLE handle);
    // The object of the handle when it is of type T, else null.
    template <class T>
    std::shared_ptr<T> Find(HANDLE handle) {
        std::lock_guard guard(lock_);
        return std::dynamic_pointer_cast<T>(FindLocked(handle));
    }

    // Runs change under the lock, then wakes every waiter; returns its result.
    template <class F>
    auto Change(F change) {
        std::lock_guard guard(lock_);
        struct Notify {
            std::condition_variable& cv;
            ~Notify() { cv.notify_all(); }
        } notify{changed_};
        return change();
    }
    // Blocks until ready() holds (checked under the lock); no timeout.
    template <class F>
    void WaitUntil(F ready) {
        std::unique_lock guard(lock_);
        changed_.wait(guard, ready);
    }

    // WaitForMultipleObjects: WAIT_OBJECT_0 + i, WAIT_ABANDONED_0 + i,
    // WAIT_TIMEOUT or WAIT_FAILED (with the last error set).
    DWORD Wait(const HANDLE* handles, DWORD count, bool waitAll, DWORD timeoutMs);

    // Tells every object that the thread ended.
    void OnThreadExit(DWORD threadId);

private:
    std::shared_ptr<ThreadSyncObject> FindLocked(HANDLE handle) const;

    std::mutex lock_;
    std::condition_variable changed_;
    std::unordered_map<HANDLE, std::shared_ptr<ThreadSyncObject>> objects_;
};

}  // namespace plat::detail
