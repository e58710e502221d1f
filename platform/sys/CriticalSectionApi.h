#pragma once
// The Win32 critical section: a recursive project lock within the process.
// The lock is ready once the structure exists, so Initialize and Delete
// only mark the points where the program sets it up and tears it down.

#include "platform/sys/ProjectLock.h"

struct CRITICAL_SECTION {
    plat::RecursiveMutex lock;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

inline void InitializeCriticalSection(LPCRITICAL_SECTION) {}
inline void DeleteCriticalSection(LPCRITICAL_SECTION) {}
inline void EnterCriticalSection(LPCRITICAL_SECTION section) { section->lock.lock(); }
inline void LeaveCriticalSection(LPCRITICAL_SECTION section) { section->lock.unlock(); }
