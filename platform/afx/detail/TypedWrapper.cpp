/*
 * Keeps a process-wide list of sweep functions and runs them on the calling thread.
 */
#include "platform/afx/detail/TypedWrapper.h"

#include <mutex>
#include <vector>

#include "platform/win/WindowApi.h"

namespace plat::detail {
namespace {

struct TypedWrapperSweeps {
    std::mutex lock;
    std::vector<void (*)()> sweeps;
};

TypedWrapperSweeps& Sweeps() {
    // Never deleted, so it stays usable while other static objects are being destroyed.
    static auto* sweeps = new TypedWrapperSweeps;
    return *sweeps;
}

}  // namespace

void AddTypedWrapperSweep(void (*sweep)()) {
    std::lock_guard guard(Sweeps().lock);
    Sweeps().sweeps.push_back(sweep);
}

void SweepTypedWrappers() {
    // The sweeps run on a copy after the lock is released, so one of them may add another without
    // a deadlock.
    std::vector<void (*)()> sweeps;
    {
        std::lock_guard guard(Sweeps().lock);
        sweeps = Sweeps().sweeps;
    }
    for (auto sweep : sweeps) sweep();
}

bool IsLiveWindow(DWORD handle) { return ::IsWindow(HWND(handle)) != FALSE; }

}  // namespace plat::detail
