/*
 * Passes events between threads under one lock; ids rise by one with each queued event, so the
 * deque stays sorted and its front is the oldest.
 */
#include "platform/net/detail/EventQueue.h"

namespace plat::detail {

std::uint64_t EventQueue::Push(std::unique_ptr<PendingEvent> event) {
    std::lock_guard guard(lock_);
    if (event->arriving) {
        if (arrivingQueued_) return 0;
        arrivingQueued_ = true;
    }
    event->id = ++lastId_;
    events_.push_back(std::move(event));
    return lastId_;
}

std::unique_ptr<PendingEvent> EventQueue::TakeUpTo(std::uint64_t id) {
    std::lock_guard guard(lock_);
    if (events_.empty() || events_.front()->id > id) return nullptr;
    auto event = std::move(events_.front());
    events_.pop_front();
    if (event->arriving) arrivingQueued_ = false;
    return event;
}

void EventQueue::Clear() {
    std::lock_guard guard(lock_);
    // lastId_ keeps counting, so a delivery message from before the clear cannot take events
    // queued after it.
    events_.clear();
    arrivingQueued_ = false;
}

}  // namespace plat::detail
