/*
 * Checks the Windows-style thread, event, mutex and critical-section calls. The fixture installs a
 * virtual clock, so a timed wait that expires moves the clock on instead of taking real time.
 * Waits that depend on another thread making progress use INFINITE or are repeated. Records are
 * passed to threads by address from the test's stack, so each test waits for its threads before it
 * returns.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/sys/Clock.h"
#include "platform/sys/CriticalSectionApi.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/ThreadApi.h"

namespace {

class ThreadsTest : public ::testing::Test {
protected:
    // The clock starts 4096 ms below 2^32, so waits adding up to more than that pass the 32-bit
    // limit.
    void SetUp() override { plat::Clock::InstallVirtual(0xFFFFF000ull, 1700000000); }
    void TearDown() override { plat::Clock::InstallReal(); }
};

// A worker that takes a mutex, reports it and holds it until told.
struct HolderRecord {
    HANDLE mutex;
    // Both events are manual-reset, so a signal set before the other side starts waiting is not
    // lost.
    HANDLE owned = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // False makes the worker end while it still owns the mutex, which abandons it.
    bool releaseAtEnd = true;
    // The mutex is not closed here because the test creates and closes it. The worker uses these
    // events, so it must have passed its last wait before the record goes away.
    ~HolderRecord() {
        CloseHandle(owned);
        CloseHandle(release);
    }
};

DWORD HoldMutex(LPVOID parameter) {
    auto* record = static_cast<HolderRecord*>(parameter);
    WaitForSingleObject(record->mutex, INFINITE);
    SetEvent(record->owned);
    WaitForSingleObject(record->release, INFINITE);
    if (record->releaseAtEnd) ReleaseMutex(record->mutex);
    return 7;
}

// Returns only once the worker owns the mutex; otherwise the caller's first wait could win the
// race and take it.
HANDLE StartHolder(HolderRecord& record) {
    HANDLE thread = CreateThread(nullptr, 0, HoldMutex, &record, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(record.owned, INFINITE), WAIT_OBJECT_0);
    return thread;
}

TEST_F(ThreadsTest, MutexWaitTimesOutOnTheVirtualClockWhileAnotherThreadOwnsIt) {
    HolderRecord record{CreateMutex(nullptr, FALSE, nullptr)};
    HANDLE holder = StartHolder(record);
    const std::uint64_t start = plat::Clock::Now();
    EXPECT_EQ(WaitForSingleObject(record.mutex, 1000), WAIT_TIMEOUT);
    // The virtual clock moves by exactly the timeout.
    EXPECT_EQ(plat::Clock::Now(), start + 1000);
    // Clears the last error, so that the code read below can only come from the failed release.
    SetLastError(0);
    EXPECT_FALSE(ReleaseMutex(record.mutex));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

    SetEvent(record.release);
    EXPECT_EQ(WaitForSingleObject(record.mutex, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(holder, INFINITE), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeThread(holder, &exitCode));
    EXPECT_EQ(exitCode, 7u);
    EXPECT_TRUE(ReleaseMutex(record.mutex));
    CloseHandle(holder);
    CloseHandle(record.mutex);
}

TEST_F(ThreadsTest, MutexIsRecursiveForItsOwner) {
    // Created already owned, and the wait below adds a second level. Two releases therefore
    // succeed and the third fails.
    HANDLE mutex = CreateMutex(nullptr, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));
    CloseHandle(mutex);
}

TEST_F(ThreadsTest, MutexOfAnEndedOwnerIsAbandonedOnce) {
    HolderRecord record{CreateMutex(nullptr, FALSE, nullptr)};
    record.releaseAtEnd = false;
    HANDLE holder = StartHolder(record);
    SetEvent(record.release);
    // An abandoned result still hands over ownership, so the mutex must be released. The next wait
    // then reports a plain success.
    EXPECT_EQ(WaitForSingleObject(record.mutex, INFINITE), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(record.mutex));
    EXPECT_EQ(WaitForSingleObject(record.mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(record.mutex));
    WaitForSingleObject(holder, INFINITE);
    CloseHandle(holder);
    CloseHandle(record.mutex);
}

TEST_F(ThreadsTest, AutoResetEventReleasesOneWaitManualResetAllUntilReset) {
    HANDLE autoEvent = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoEvent, 20), WAIT_TIMEOUT);

    HANDLE manual = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
    SetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    ResetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

    // Any: the lowest signaled index; all: only when every object is.
    HANDLE both[2] = {autoEvent, manual};
    SetEvent(manual);
    // The automatic event at index 0 was used up by the first wait, so the manual one at index 1
    // answers.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
    SetEvent(autoEvent);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_TIMEOUT);  // consumed by the wait-all
    CloseHandle(autoEvent);
    CloseHandle(manual);
}

TEST_F(ThreadsTest, EventSetByAnotherThreadEndsATimedWait) {
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE setter = CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
        SetEvent(*static_cast<HANDLE*>(p));
        return 0;
    }, &event, 0, nullptr);
    DWORD result = WAIT_TIMEOUT;
    // One 20 ms wait can expire on the virtual clock before the setter thread has run at all, so
    // the wait is repeated up to 1000 times.
    for (int i = 0; i < 1000 && result == WAIT_TIMEOUT; ++i) result = WaitForSingleObject(event, 20);
    EXPECT_EQ(result, WAIT_OBJECT_0);
    WaitForSingleObject(setter, INFINITE);
    CloseHandle(setter);
    CloseHandle(event);
}

TEST_F(ThreadsTest, SuspendedThreadRunsAfterResumeWithItsOwnIdentity) {
    struct StartRecord {
        std::atomic<bool> ran{false};
        DWORD seenId = 0;
        // Starts true, so a thread that never stored its answer would fail the check.
        bool seenMain = true;
    } start;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
        auto* s = static_cast<StartRecord*>(p);
        s->seenId = GetCurrentThreadId();
        s->seenMain = plat::IsMainThread();
        s->ran = true;
        return 3;
    }, &start, CREATE_SUSPENDED, &id);
    ASSERT_TRUE(thread);
    EXPECT_EQ(WaitForSingleObject(thread, 500), WAIT_TIMEOUT);
    EXPECT_FALSE(start.ran);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST));

    // Returns the suspend count before the call; one means that this resume lets the thread run.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(start.ran);
    EXPECT_EQ(start.seenId, id);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_FALSE(start.seenMain);
    EXPECT_TRUE(plat::IsMainThread());
    EXPECT_TRUE(CloseHandle(thread));
}

TEST_F(ThreadsTest, BadHandlesAndArgumentsFail) {
    HANDLE event = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    EXPECT_TRUE(CloseHandle(event));
    struct Case {
        DWORD result;
        DWORD error;
    };
    HANDLE none;
    // The waits run while the table is being built. The INFINITE one must fail at once and not
    // block, and the oversized count must be refused before the array is read, since only one
    // handle is behind the pointer.
    const Case cases[] = {
        {WaitForSingleObject(event, 0), ERROR_INVALID_HANDLE},
        {WaitForSingleObject(none, INFINITE), ERROR_INVALID_HANDLE},
        {WaitForMultipleObjects(0, &none, FALSE, 0), ERROR_INVALID_PARAMETER},
        {WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, &none, FALSE, 0), ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, WAIT_FAILED);
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SetEvent(event));
    EXPECT_EQ(ResumeThread(event), static_cast<DWORD>(-1));
    HANDLE mutex = CreateMutex(nullptr, FALSE, nullptr);
    EXPECT_FALSE(SetEvent(mutex));  // a mutex is not an event
    CloseHandle(mutex);
}

TEST_F(ThreadsTest, CriticalSectionExcludesOtherThreadsAndNests) {
    struct Shared {
        CRITICAL_SECTION section;
        long counter = 0;
    } shared;
    InitializeCriticalSection(&shared.section);
    auto work = [](LPVOID p) -> DWORD {
        auto* s = static_cast<Shared*>(p);
        for (int i = 0; i < 20000; ++i) {
            EnterCriticalSection(&s->section);
            // The second enter by the same thread must not block, and the section stays held until
            // the second leave. The counter is a plain long, so the total of 2 x 20000 = 40000
            // relies on this exclusion.
            EnterCriticalSection(&s->section);
            ++s->counter;
            LeaveCriticalSection(&s->section);
            LeaveCriticalSection(&s->section);
        }
        return 0;
    };
    HANDLE threads[2] = {CreateThread(nullptr, 0, work, &shared, 0, nullptr),
                         CreateThread(nullptr, 0, work, &shared, 0, nullptr)};
    EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(shared.counter, 40000);
    for (HANDLE h : threads) CloseHandle(h);
    DeleteCriticalSection(&shared.section);
}

}  // namespace
