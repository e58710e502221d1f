#pragma once
// The reports of one connection waiting for its owner's thread, in order.
// Each has an id; a delivery message names the newest id it stands for, so
// a lost message only delays its events until the next one. At most one
// progress report of an arriving answer waits at a time. Thread safe.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/net/detail/PendingEvent.h"

namespace plat::detail {

class EventQueue {
public:
    // The id given to the event; 0 when it is a progress report while one
    // is already waiting (nothing queued).
    std::uint64_t Push(std::unique_ptr<PendingEvent> event);
    // The oldest event with an id up to id, or null.
    std::unique_ptr<PendingEvent> TakeUpTo(std::uint64_t id);
    void Clear();

private:
    std::mutex lock_;
    std::deque<std::unique_ptr<PendingEvent>> events_;
    std::uint64_t lastId_ = 0;
    bool arrivingQueued_ = false;
};

}  // namespace plat::detail
