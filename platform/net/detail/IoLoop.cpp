/*
 * Runs a thread that waits on epoll for sockets and for work from other threads. Each turn asks
 * the handler for its next deadline, waits no longer than that, then passes on what became ready.
 * Run queues a task under lock_ and writes to the eventfd, which is watched like a socket, so the
 * loop wakes and runs the queue itself.
 */
#include "platform/net/detail/IoLoop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "platform/net/NetClock.h"

namespace plat::detail {
namespace {

// The key of the wake-up descriptor; connection handles are never 0.
constexpr std::uint64_t kWakeKey = 0;
constexpr int kEventsPerTurn = 64;

}  // namespace

IoLoop::IoLoop() : epoll_(epoll_create1(EPOLL_CLOEXEC)), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    Watch(wake_, kWakeKey, EPOLLIN);
}

IoLoop::~IoLoop() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        tasks_.clear();
    }
    Wake();
    if (thread_.joinable()) thread_.join();
    close(wake_);
    close(epoll_);
}

void IoLoop::Start(Handler& handler) {
    // The thread keeps a reference, so the handler has to live until the destructor has joined the
    // loop.
    thread_ = std::thread([this, &handler] { Loop(handler); });
}

void IoLoop::Run(std::function<void()> task) {
    {
        std::lock_guard guard(lock_);
        if (stopping_) return;
        tasks_.push_back(std::move(task));
    }
    Wake();
}

void IoLoop::Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
}

bool IoLoop::Watch(int fd, std::uint64_t key, std::uint32_t events) {
    epoll_event event{events, {.u64 = key}};
    return epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) == 0;
}

bool IoLoop::Rewatch(int fd, std::uint64_t key, std::uint32_t events) {
    epoll_event event{events, {.u64 = key}};
    return epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event) == 0;
}

void IoLoop::Unwatch(int fd) { epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr); }

void IoLoop::Loop(Handler& handler) {
    epoll_event events[kEventsPerTurn];
    for (;;) {
        {
            std::lock_guard guard(lock_);
            if (stopping_) return;
        }
        const std::uint64_t now = NetClock::NowMs();
        const int ready = epoll_wait(epoll_, events, kEventsPerTurn, TimeoutUntil(handler.OnTurn(now), now));
        for (int i = 0; i < ready; ++i) {
            if (events[i].data.u64 == kWakeKey) {
                RunTasks();
            } else {
                handler.OnSocketReady(events[i].data.u64, events[i].events);
            }
        }
    }
}

void IoLoop::RunTasks() {
    std::uint64_t count = 0;
    // Read before the swap: a task queued after the swap then raises the counter again, while the
    // other order could eat its wake-up and leave it waiting.
    [[maybe_unused]] const auto read = ::read(wake_, &count, sizeof count);
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard guard(lock_);
        if (stopping_) return;
        tasks.swap(tasks_);
    }
    // Outside the lock, so a task may call Run itself.
    for (auto& task : tasks) task();
}

int IoLoop::TimeoutUntil(std::uint64_t deadline, std::uint64_t now) const {
    // A held clock moves only with a wake.
    if (deadline == 0 || NetClock::IsHeld()) return -1;
    // A deadline of 1500 at 1200 waits 300 ms; a passed one gives 0, and a far one is cut to
    // INT_MAX so that it fits the int.
    return static_cast<int>(std::min<std::uint64_t>(deadline > now ? deadline - now : 0, INT_MAX));
}

}  // namespace plat::detail
