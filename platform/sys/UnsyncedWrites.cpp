/*
 * Counts the living UnsyncedWrites objects in one process-wide atomic, so their lifetimes may nest
 * or overlap across threads.
 */
#include "platform/sys/UnsyncedWrites.h"

#include <atomic>

namespace plat {
namespace {

std::atomic<int>& Holders() {
    static std::atomic<int> holders{0};
    return holders;
}

}  // namespace

UnsyncedWrites::UnsyncedWrites() { ++Holders(); }

UnsyncedWrites::~UnsyncedWrites() { --Holders(); }

bool UnsyncedWrites::Active() { return Holders().load() > 0; }

}  // namespace plat
