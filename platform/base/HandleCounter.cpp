/*
 * Hands out increasing values from one process-wide atomic; past kLast it answers 0 and never
 * wraps.
 */
#include "platform/base/HandleCounter.h"

#include <atomic>

namespace plat {

DWORD HandleCounter::Next() {
    static std::atomic<DWORD> next{kFirst};
    DWORD value = next.load(std::memory_order_relaxed);
    do {
        if (value > kLast) return 0;
    } while (!next.compare_exchange_weak(value, value + 1, std::memory_order_relaxed));
    return value;
}

}  // namespace plat
