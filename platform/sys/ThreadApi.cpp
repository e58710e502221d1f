/*
 * Provides the Win32 thread, mutex, event and wait calls over one ThreadSyncTable that maps
 * handles to shared objects. New objects enter it through AddSyncObject, and changes of state go
 * through ChangeSyncObject, which finds the object by its type first. Waiting and closing go
 * straight to the table. Apart from this, the code keeps a list of thread exit hooks under a mutex
 * of its own.
 */
#include "platform/sys/ThreadApi.h"

#include <memory>
#include <mutex>
#include <vector>

#include "platform/sys/LastErrorApi.h"
#include "platform/sys/detail/EventObject.h"
#include "platform/sys/detail/MutexObject.h"
#include "platform/sys/detail/ThreadIdentity.h"
#include "platform/sys/detail/ThreadObject.h"
#include "platform/sys/detail/ThreadSyncTable.h"

namespace {

plat::detail::ThreadSyncTable& SyncTable() { return plat::detail::ThreadSyncTable::Instance(); }

// Runs change on the handle's object of type T under the table's lock; a
// missing handle fails with ERROR_INVALID_HANDLE.
template <class T, class F>
BOOL ChangeSyncObject(HANDLE handle, F change) {
    auto object = SyncTable().Find<T>(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return SyncTable().Change([&] { return change(*object); }) ? TRUE : FALSE;
}

HANDLE AddSyncObject(std::shared_ptr<plat::detail::ThreadSyncObject> object) {
    HANDLE handle = SyncTable().Add(std::move(object));
    if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}

}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, std::size_t, LPTHREAD_START_ROUTINE routine,
                    LPVOID parameter, DWORD flags, DWORD* threadId) {
    if (routine == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HANDLE();
    }
    auto thread = std::make_shared<plat::detail::ThreadObject>(plat::detail::ThreadIdentity::Allocate(),
                                                       (flags & CREATE_SUSPENDED) != 0);
    // Added before the launch, so a failure to get a handle ends the call while no thread is
    // running yet.
    HANDLE handle = AddSyncObject(thread);
    if (!handle) return handle;
    if (!plat::detail::ThreadObject::Launch(thread, routine, parameter)) {
        // The caller never sees this handle, so it is closed here. The error is set afterwards, so
        // that nothing Close does can replace it.
        SyncTable().Close(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return HANDLE();
    }
    // Written after the launch, so a thread that is not suspended may already run before the
    // caller has its id.
    if (threadId != nullptr) *threadId = thread->Id();
    return handle;
}

DWORD ResumeThread(HANDLE thread) {
    // Stays the failure result when the handle is bad, because the lambda then never runs.
    DWORD previous = static_cast<DWORD>(-1);
    ChangeSyncObject<plat::detail::ThreadObject>(thread, [&](plat::detail::ThreadObject& object) {
        previous = object.Resume();
        return true;
    });
    return previous;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
    if (exitCode == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ChangeSyncObject<plat::detail::ThreadObject>(thread, [&](plat::detail::ThreadObject& object) {
        *exitCode = object.ExitCode();
        return true;
    });
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
    // Both ends are allowed: -2 to 2.
    if (priority < THREAD_PRIORITY_LOWEST || priority > THREAD_PRIORITY_HIGHEST) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The empty change only checks that the handle names a thread.
    return ChangeSyncObject<plat::detail::ThreadObject>(thread, [](plat::detail::ThreadObject&) { return true; });
}

DWORD GetCurrentThreadId() { return plat::detail::ThreadIdentity::Current(); }

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR) {
    // Owner 0 means unowned, which works because thread ids are never 0.
    return AddSyncObject(
        std::make_shared<plat::detail::MutexObject>(initialOwner ? GetCurrentThreadId() : 0));
}

BOOL ReleaseMutex(HANDLE mutex) {
    const DWORD self = GetCurrentThreadId();
    BOOL owned = TRUE;
    BOOL found = ChangeSyncObject<plat::detail::MutexObject>(mutex, [&](plat::detail::MutexObject& object) {
        // The lambda returns true even for a refused release and carries the refusal out in owned.
        // That keeps the errors apart: a bad handle has ERROR_INVALID_HANDLE from
        // ChangeSyncObject, a caller who is not the owner gets ERROR_NOT_OWNER.
        owned = object.Release(self);
        return true;
    });
    if (found && !owned) SetLastError(ERROR_NOT_OWNER);
    return found && owned;
}

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR) {
    // A BOOL may hold any non-zero value for true, hence the comparisons.
    return AddSyncObject(std::make_shared<plat::detail::EventObject>(manualReset != 0, initialState != 0));
}

BOOL SetEvent(HANDLE event) {
    return ChangeSyncObject<plat::detail::EventObject>(event, [](plat::detail::EventObject& object) {
        object.Set();
        return true;
    });
}

BOOL ResetEvent(HANDLE event) {
    return ChangeSyncObject<plat::detail::EventObject>(event, [](plat::detail::EventObject& object) {
        object.Reset();
        return true;
    });
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
    // A wait on a list of one; waitAll makes no difference there.
    return SyncTable().Wait(&handle, 1, false, timeoutMs);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs) {
    return SyncTable().Wait(handles, count, waitAll != 0, timeoutMs);
}

BOOL CloseHandle(HANDLE handle) {
    if (SyncTable().Close(handle)) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

void Sleep(DWORD ms) { plat::Clock::Sleep(ms); }

namespace plat {

bool IsMainThread() { return detail::ThreadIdentity::Current() == detail::ThreadIdentity::Main(); }

namespace {

struct ThreadExitHooks {
    std::mutex lock;
    std::vector<ThreadExitHook> hooks;
};

// Built at first use, so hooks can be added from static initialisers in other files, whatever
// their order.
ThreadExitHooks& ExitHooks() {
    static ThreadExitHooks hooks;
    return hooks;
}

}  // namespace

void AddThreadExitHook(ThreadExitHook hook) {
    auto& registry = ExitHooks();
    std::lock_guard guard(registry.lock);
    registry.hooks.push_back(hook);
}

void RunThreadExitHooks(DWORD threadId) {
    // The list is copied under the lock and run without it, in the order added. A hook may
    // therefore call AddThreadExitHook without locking the same mutex twice; the hook it adds
    // first runs at the next thread's end.
    std::vector<ThreadExitHook> hooks;
    {
        auto& registry = ExitHooks();
        std::lock_guard guard(registry.lock);
        hooks = registry.hooks;
    }
    for (ThreadExitHook hook : hooks) hook(threadId);
}

}  // namespace plat
