#pragma once
// The locks of project code: standard mutexes that, in debug builds, count
// how many of them the calling thread holds, so the window manager can
// assert its rule that no project lock is held across a cross-thread send
// (the receiving thread may want the same lock: a deadlock). Use them as
// the standard ones (std::lock_guard, std::unique_lock, std::shared_lock,
// std::condition_variable_any).

#include <mutex>
#include <shared_mutex>

namespace plat {

class HeldLocks {
public:
    // How many project locks the calling thread holds (0 in release builds).
    static int Count();
    // Ends the program, naming `what`, when the calling thread holds one
    // (debug builds).
    static void ExpectNone(const char* what);

#ifdef NDEBUG
    static void Acquired() {}
    static void Released() {}
#else
    static void Acquired();
    static void Released();
#endif
};

template <class Mutex>
class ProjectLock {
public:
    void lock() {
        mutex_.lock();
        HeldLocks::Acquired();
    }
    bool try_lock() {
        if (!mutex_.try_lock()) return false;
        HeldLocks::Acquired();
        return true;
    }
    void unlock() {
        HeldLocks::Released();
        mutex_.unlock();
    }
    void lock_shared()
        requires requires(Mutex& m) { m.lock_shared(); }
    {
        mutex_.lock_shared();
        HeldLocks::Acquired();
    }
    bool try_lock_shared()
        requires requires(Mutex& m) { m.try_lock_shared(); }
    {
        if (!mutex_.try_lock_shared()) return false;
        HeldLocks::Acquired();
        return true;
    }
    void unlock_shared()
        requires requires(Mutex& m) { m.unlock_shared(); }
    {
        HeldLocks::Released();
        mutex_.unlock_shared();
    }

private:
    Mutex mutex_;
};

using Mutex = ProjectLock<std::mutex>;
using RecursiveMutex = ProjectLock<std::recursive_mutex>;
using SharedMutex = ProjectLock<std::shared_mutex>;

}  // namespace plat
