/*
 * Maps handles to waitable objects and runs waits on them. Wait resolves its handles, then sleeps
 * on the shared condition while TryCompleteWait tests the objects; Change alters state under the
 * same lock and wakes the waiters to test again. State changed outside Change wakes nobody.
 */
#include "platform/sys/detail/ThreadSyncTable.h"

#include <vector>

#include "platform/base/HandleCounter.h"
#include "platform/sys/Clock.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/ThreadApi.h"

namespace plat::detail {
namespace {

// Whether the wait on the objects is satisfied; when it is, sets result
// and acquires the objects.
bool TryCompleteWait(const std::vector<std::shared_ptr<ThreadSyncObject>>& objects, bool waitAll,
                     DWORD threadId, DWORD& result) {
    if (!waitAll) {
        // The lowest signaled index wins and only that object is acquired, so a later signaled one
        // stays available.
        for (DWORD i = 0; i < objects.size(); ++i) {
            if (!objects[i]->IsSignaled(threadId)) continue;
            result = (objects[i]->Acquire(threadId) ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
            return true;
        }
        return false;
    }
    // All objects are checked before one is acquired, so an unsatisfied wait leaves none of them
    // taken.
    for (const auto& object : objects) {
        if (!object->IsSignaled(threadId)) return false;
    }
    result = WAIT_OBJECT_0;
    for (DWORD i = 0; i < objects.size(); ++i) {
        // Acquire must run for each object, so it stands first in the condition; the result keeps
        // the first abandoned index.
        if (objects[i]->Acquire(threadId) && result == WAIT_OBJECT_0) result = WAIT_ABANDONED_0 + i;
    }
    return true;
}

DWORD FailWait(DWORD error) {
    SetLastError(error);
    return WAIT_FAILED;
}

}  // namespace

ThreadSyncTable& ThreadSyncTable::Instance() {
    // Never destroyed: detached threads may still end during exit.
    static auto* table = new ThreadSyncTable;
    return *table;
}

HANDLE ThreadSyncTable::Add(std::shared_ptr<ThreadSyncObject> object) {
    HANDLE handle(HandleCounter::Next());
    if (!handle) return handle;
    std::lock_guard guard(lock_);
    objects_.emplace(handle, std::move(object));
    return handle;
}

bool ThreadSyncTable::Close(HANDLE handle) {
    std::lock_guard guard(lock_);
    return objects_.erase(handle) != 0;
}

// The caller holds lock_; the mutex is not recursive, so locking here would deadlock.
std::shared_ptr<ThreadSyncObject> ThreadSyncTable::FindLocked(HANDLE handle) const {
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second;
}

DWORD ThreadSyncTable::Wait(const HANDLE* handles, DWORD count, bool waitAll, DWORD timeoutMs) {
    if (handles == nullptr || count == 0 || count > MAXIMUM_WAIT_OBJECTS) {
        return FailWait(ERROR_INVALID_PARAMETER);
    }
    const DWORD threadId = GetCurrentThreadId();
    std::unique_lock guard(lock_);
    // These references keep the objects alive if another thread closes a handle during the wait.
    std::vector<std::shared_ptr<ThreadSyncObject>> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto object = FindLocked(handles[i]);
        if (!object) return FailWait(ERROR_INVALID_HANDLE);
        objects.push_back(std::move(object));
    }
    // Stays the result when time runs out before the condition holds.
    DWORD result = WAIT_TIMEOUT;
    Clock::WaitFor(changed_, guard, timeoutMs,
                   [&] { return TryCompleteWait(objects, waitAll, threadId, result); });
    return result;
}

void ThreadSyncTable::OnThreadExit(DWORD threadId) {
    Change([&] {
        for (auto& [handle, object] : objects_) object->OnThreadExit(threadId);
    });
}

}  // namespace plat::detail
