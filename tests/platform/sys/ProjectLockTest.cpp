/*
 * Checks that a debug build counts held project locks per thread, over shared, recursive and
 * critical-section locks.
 */
#include <gtest/gtest.h>

#include <shared_mutex>
#include <thread>

#include "platform/sys/CriticalSectionApi.h"
#include "platform/sys/ProjectLock.h"

namespace {

// Only debug builds count, for the window manager's check.
TEST(ProjectLockTest, EachThreadCountsTheProjectLocksItHolds) {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds do not count";
#endif
    plat::SharedMutex shared;
    plat::RecursiveMutex recursive;
    CRITICAL_SECTION section;
    {
        std::shared_lock reading(shared);
        std::lock_guard outer(recursive);
        std::lock_guard inner(recursive);
        EnterCriticalSection(&section);
        // One shared lock, two levels of the recursive mutex and one critical section make four,
        // so nested locks count each time.
        EXPECT_EQ(plat::HeldLocks::Count(), 4);
        int elsewhere = -1;
        std::thread([&] { elsewhere = plat::HeldLocks::Count(); }).join();
        EXPECT_EQ(elsewhere, 0);
        LeaveCriticalSection(&section);
    }
    EXPECT_EQ(plat::HeldLocks::Count(), 0);
    // Succeeds only if the shared lock above was really released.
    std::unique_lock writing(shared, std::try_to_lock);
    EXPECT_TRUE(writing.owns_lock());
    EXPECT_EQ(plat::HeldLocks::Count(), 1);
}

}  // namespace
