/*
 * Runs a routine on a detached std::thread and publishes its end through ThreadSyncTable, whose
 * lock guards the suspend count, exit code and finished flag.
 */
#include "platform/sys/detail/ThreadObject.h"

#include <system_error>
#include <thread>

#include "platform/sys/ThreadApi.h"
#include "platform/sys/detail/ThreadIdentity.h"
#include "platform/sys/detail/ThreadSyncTable.h"

namespace plat::detail {

bool ThreadObject::Launch(const std::shared_ptr<ThreadObject>& self, Routine routine, void* parameter) {
    try {
        // The lambda's copy of self keeps the object alive until Run returns, even if its handle
        // is closed earlier.
        std::thread([self, routine, parameter] { self->Run(routine, parameter); }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void ThreadObject::Run(Routine routine, void* parameter) {
    ThreadIdentity::Adopt(id_);
    auto& table = ThreadSyncTable::Instance();
    // Resume only lowers the count; it has to run inside table.Change for this wait to be woken.
    table.WaitUntil([this] { return suspendCount_ == 0; });
    const DWORD exitCode = routine(parameter);
    RunThreadExitHooks(id_);
    // Mutexes are abandoned before the thread counts as ended.
    table.OnThreadExit(id_);
    table.Change([&] {
        // Both fields change in one locked step, so a waiter that sees the thread finished also
        // gets its code.
        exitCode_ = exitCode;
        finished_ = true;
    });
}

DWORD ThreadObject::Resume() {
    const DWORD previous = suspendCount_;
    if (suspendCount_ > 0) --suspendCount_;
    return previous;
}

DWORD ThreadObject::ExitCode() const { return finished_ ? exitCode_ : STILL_ACTIVE; }

bool ThreadObject::IsSignaled(DWORD) const { return finished_; }

// A wait takes nothing, so an ended thread satisfies later waits too.
bool ThreadObject::Acquire(DWORD) { return false; }

}  // namespace plat::detail
