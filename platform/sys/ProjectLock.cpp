/*
 * Keeps the calling thread's lock count for HeldLocks; under NDEBUG there is no counter.
 */
#include "platform/sys/ProjectLock.h"

#include <cstdio>
#include <cstdlib>

namespace plat {

#ifdef NDEBUG

int HeldLocks::Count() { return 0; }
void HeldLocks::ExpectNone(const char*) {}

#else

namespace {
// One counter per thread, so locks held by other threads never trip ExpectNone.
thread_local int t_held = 0;
}  // namespace

int HeldLocks::Count() { return t_held; }

void HeldLocks::ExpectNone(const char* what) {
    if (t_held == 0) return;
    std::fprintf(stderr, "%d project lock(s) held across %s\n", t_held, what);
    std::abort();
}

void HeldLocks::Acquired() { ++t_held; }
void HeldLocks::Released() { --t_held; }

#endif

}  // namespace plat
