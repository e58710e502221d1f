/*
 * Tracks a recursive mutex as an owner id and a depth, with owner 0 meaning free. Nothing here
 * blocks: Acquire takes ownership unchecked, so IsSignaled must hold first.
 */
#include "platform/sys/detail/MutexObject.h"

namespace plat::detail {

MutexObject::MutexObject(DWORD initialOwner) {
    if (initialOwner != 0) Acquire(initialOwner);
}

bool MutexObject::Release(DWORD threadId) {
    if (owner_ != threadId || depth_ == 0) return false;
    // After two acquires the depth goes 2, 1, 0, and only 0 frees the mutex.
    if (--depth_ == 0) owner_ = 0;
    return true;
}

bool MutexObject::IsSignaled(DWORD threadId) const { return owner_ == 0 || owner_ == threadId; }

bool MutexObject::Acquire(DWORD threadId) {
    owner_ = threadId;
    ++depth_;
    const bool abandoned = abandoned_;
    abandoned_ = false;
    return abandoned;
}

void MutexObject::OnThreadExit(DWORD threadId) {
    if (owner_ != threadId) return;
    owner_ = 0;
    depth_ = 0;
    abandoned_ = true;
}

}  // namespace plat::detail
