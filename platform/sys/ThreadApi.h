#pragma once
// Threads and the kernel objects they wait on, with the Win32 names and
// results: threads started with a start record, mutexes (recursive, timed,
// abandoned when their owner ends), manual and auto-reset events, waits
// with timeouts on the platform clock, and thread identity.
//
// Mutex and event names are not shared: every object is private to the
// caller, as all of the program's objects are unnamed.

#include <cstddef>

#include "platform/base/Handle.h"
#include "platform/sys/Clock.h"

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

inline constexpr DWORD INFINITE = plat::kInfinite;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED = 0x80;
inline constexpr DWORD WAIT_ABANDONED_0 = WAIT_ABANDONED;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;
inline constexpr DWORD CREATE_SUSPENDED = 0x4;
inline constexpr DWORD STILL_ACTIVE = 259;
inline constexpr DWORD ERROR_NOT_OWNER = 288;
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;

// Starts routine(parameter) on a new thread, held until ResumeThread when
// flags hold CREATE_SUSPENDED. The stack size is the system's. Null on
// failure (last error set).
HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, std::size_t stackSize,
                    LPTHREAD_START_ROUTINE routine, LPVOID parameter, DWORD flags,
                    DWORD* threadId);
// The suspend count before the call, or (DWORD)-1 for a bad handle.
DWORD ResumeThread(HANDLE thread);
// The routine's result, or STILL_ACTIVE while it runs.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
// Accepted and checked; threads run at the system's one priority.
BOOL SetThreadPriority(HANDLE thread, int priority);
// A small id, never 0, stable for the thread's life and never reused.
DWORD GetCurrentThreadId();

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCSTR name);
// FALSE with ERROR_NOT_OWNER unless the caller owns the mutex.
BOOL ReleaseMutex(HANDLE mutex);
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState,
                   LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs);
BOOL CloseHandle(HANDLE handle);
// Clock::Sleep.
void Sleep(DWORD ms);

namespace plat {

// Whether the caller is the program's main thread: the thread that ran the
// program's start-up (static initialisation and main()).
bool IsMainThread();

// Runs on a thread started by CreateThread when its routine has returned,
// before the thread counts as ended, so layers can close what the thread
// owned (its windows) first. Hooks are added at start-up, never removed.
using ThreadExitHook = void (*)(DWORD threadId);
void AddThreadExitHook(ThreadExitHook hook);
void RunThreadExitHooks(DWORD threadId);

}  // namespace plat
