#include "platform/net/HttpCancel.h"

#include <utility>

namespace plat {

void HttpCancel::Cancel() {
    cancelled_ = true;
    // Under the lock: the transfer cannot end (and clear its waker) meanwhile.
    std::lock_guard guard(lock_);
    if (wake_) wake_();
}

void HttpCancel::SetWaker(std::function<void()> wake) {
    std::lock_guard guard(lock_);
    wake_ = std::move(wake);
}

}  // namespace plat
