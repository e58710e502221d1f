/*
 * Carries messages, input and sends between threads, with one queue per thread, found by thread id
 * through a shared registry. Other threads append under the queue's lock and Arrived wakes the
 * owner, which takes entries out and, when it finds none, waits. The owner calls Mark before it
 * looks and WaitForArrival after, so an arrival in between is not missed. A send is answered
 * through the sender's own queue. At thread exit End closes the queue, answers the waiting sends
 * and removes the registry entry.
 */
#include "platform/win/ThreadQueue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "platform/sys/BriefWait.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/detail/ThreadTeardown.h"

namespace plat {
namespace {

// How long a sender watches for a quick answer before it sleeps, in real
// nanoseconds.
constexpr std::int64_t kQuickAnswerWaitNs = 100'000;

// The map shares ownership, so a queue got from Find stays usable after its thread has ended; it
// then refuses posts.
struct QueueRegistry {
    std::mutex lock;
    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
    // Atomic because Submit reads it without holding the registry lock.
    std::atomic<bool> draining{false};
};

QueueRegistry& Registry() {
    // Never destroyed: threads still end during exit.
    static auto* registry = new QueueRegistry;
    return *registry;
}

// Ends the thread's queue when the thread ends: from the thread-exit hook
// for threads we started (before their handle is signalled), else when the
// thread's locals are destroyed.
struct ThreadQueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    void End() {
        if (queue) detail::EndThreadWindowing(*queue);
        queue.reset();
    }
    ~ThreadQueueHolder() { End(); }
};

thread_local ThreadQueueHolder t_queueHolder;

// End empties the holder, so its destructor later finds nothing left to do.
void EndCurrentThreadQueue(DWORD) { t_queueHolder.End(); }

// The comma expression registers the hook during static initialisation; the value itself does not
// matter.
const bool g_threadExitHookAdded = (AddThreadExitHook(EndCurrentThreadQueue), true);

// Complete takes the sender's queue lock, so callers first release their own queue's lock: two
// queues answering each other could otherwise deadlock.
void AnswerWithZero(const std::shared_ptr<detail::SentMessage>& sent) {
    if (sent->sender) sent->sender->Complete(*sent, 0);
}

}  // namespace

// Runs when the last shared pointer goes, so the descriptor outlives any thread still holding the
// queue.
ThreadQueue::~ThreadQueue() {
    if (wakeFd_ >= 0) close(wakeFd_);
}

ThreadQueue& ThreadQueue::Current() {
    // No copy of the shared pointer: every message asks for its queue.
    if (t_queueHolder.queue) return *t_queueHolder.queue;
    return *CurrentShared();
}

std::shared_ptr<ThreadQueue> ThreadQueue::CurrentShared() {
    if (!t_queueHolder.queue) {
        auto queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
        auto& registry = Registry();
        std::lock_guard guard(registry.lock);
        registry.queues[queue->ThreadId()] = queue;
        t_queueHolder.queue = std::move(queue);
    }
    return t_queueHolder.queue;
}

std::shared_ptr<ThreadQueue> ThreadQueue::Find(DWORD threadId) {
    auto& registry = Registry();
    std::lock_guard guard(registry.lock);
    auto it = registry.queues.find(threadId);
    return it == registry.queues.end() ? nullptr : it->second;
}

void ThreadQueue::DrainAll() {
    auto& registry = Registry();
    // Set before the queues are swept: Submit tests it under the queue's lock, so a send is either
    // queued in time to be answered below or refused.
    registry.draining = true;
    std::vector<std::shared_ptr<ThreadQueue>> queues;
    {
        std::lock_guard guard(registry.lock);
        for (auto& [id, queue] : registry.queues) queues.push_back(queue);
    }
    for (auto& queue : queues) {
        std::deque<std::shared_ptr<detail::SentMessage>> waiting;
        {
            std::lock_guard guard(queue->lock_);
            waiting.swap(queue->sent_);
        }
        std::for_each(waiting.begin(), waiting.end(), AnswerWithZero);
    }
}

bool ThreadQueue::IsDraining() { return Registry().draining; }

// Call with lock_ held. A thread inside poll does not hear the condition variable, so it is woken
// through the descriptor.
void ThreadQueue::Arrived() {
    ++arrivals_;
    arrival_.notify_all();
    if (polling_) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
    }
}

bool ThreadQueue::Post(const MSG& msg) {
    std::lock_guard guard(lock_);
    if (ended_) return false;
    posted_.push_back({msg, nextSequence_++});
    Arrived();
    return true;
}

bool ThreadQueue::PostInput(detail::RawInput input) {
    std::lock_guard guard(lock_);
    if (ended_) return false;
    input.sequence = nextSequence_++;
    // Moves coalesce: only the latest position of a run of moves matters.
    const bool move = input.kind == detail::RawInput::Kind::Mouse && input.message == WM_MOUSEMOVE;
    if (move && !rawInput_.empty() && rawInput_.back().kind == detail::RawInput::Kind::Mouse &&
        rawInput_.back().message == WM_MOUSEMOVE) {
        // The entry takes the newer sequence too. Moves numbered 5 and 6 leave only 6, so a late
        // RemoveInput(5) cannot discard the newer position. A button press between two moves keeps
        // both.
        rawInput_.back() = input;
    } else {
        rawInput_.push_back(input);
    }
    Arrived();
    return true;
}

bool ThreadQueue::Submit(std::shared_ptr<detail::SentMessage> sent) {
    std::lock_guard guard(lock_);
    if (ended_ || IsDraining()) return false;
    sent_.push_back(std::move(sent));
    Arrived();
    return true;
}

// A flag and not a queued message: two requests before it is taken give one WM_QUIT, with the
// later code.
void ThreadQueue::PostQuit(int exitCode) {
    std::lock_guard guard(lock_);
    quit_ = true;
    quitCode_ = exitCode;
    Arrived();
}

void ThreadQueue::Wake() {
    std::lock_guard guard(lock_);
    Arrived();
}

// Reads only the atomic flag, without the lock. Giving up early is harmless, as WaitForReply then
// checks done under the lock.
void ThreadQueue::AwaitQuickAnswer(const detail::SentMessage& sent) {
    WatchBriefly([&sent] { return sent.answered.load(std::memory_order_acquire); }, kQuickAnswerWaitNs);
}

void ThreadQueue::Complete(detail::SentMessage& sent, LRESULT result) {
    std::lock_guard guard(lock_);
    // Written before the release store, so whoever sees answered set also sees the result. The
    // arrival count stays as it is: an answer is no message and must not end WaitForArrival.
    sent.result = result;
    sent.done = true;
    sent.answered.store(true, std::memory_order_release);
    arrival_.notify_all();
}

std::shared_ptr<detail::SentMessage> ThreadQueue::TakeSent() {
    std::lock_guard guard(lock_);
    if (sent_.empty()) return nullptr;
    auto sent = std::move(sent_.front());
    sent_.pop_front();
    return sent;
}

bool ThreadQueue::TakePosted(const detail::MessageFilter& filter, bool remove, MSG& out) {
    std::lock_guard guard(lock_);
    // Takes the oldest match; messages the filter passes over keep their place.
    auto it = std::find_if(posted_.begin(), posted_.end(), [&](const PostedMessage& posted) {
        return filter.Matches(posted.msg.hwnd, posted.msg.message);
    });
    if (it == posted_.end()) return false;
    out = it->msg;
    if (remove) posted_.erase(it);
    return true;
}

bool ThreadQueue::TakeQuit(bool remove, MSG& out) {
    std::lock_guard guard(lock_);
    if (!quit_) return false;
    out = MSG{};
    out.message = WM_QUIT;
    out.wParam = static_cast<WPARAM>(quitCode_);
    // Without removal the request stays and is reported again next time.
    if (remove) quit_ = false;
    return true;
}

// Returns a copy, since other threads may change the deque once the lock is released.
std::optional<detail::RawInput> ThreadQueue::InputAt(std::size_t index) const {
    std::lock_guard guard(lock_);
    if (index >= rawInput_.size()) return std::nullopt;
    return rawInput_[index];
}

void ThreadQueue::RemoveInput(std::uint64_t sequence) {
    std::lock_guard guard(lock_);
    std::erase_if(rawInput_, [&](const detail::RawInput& input) { return input.sequence == sequence; });
}

std::vector<MSG> ThreadQueue::PurgeWindow(HWND hwnd) {
    std::vector<MSG> purged;
    std::lock_guard guard(lock_);
    std::erase_if(posted_, [&](const PostedMessage& posted) {
        if (posted.msg.hwnd != hwnd) return false;
        purged.push_back(posted.msg);
        return true;
    });
    return purged;
}

// Belongs before the owner looks through its queue. Marked at 7, a post during the look makes the
// count 8 and the wait returns at once.
void ThreadQueue::Mark() {
    std::lock_guard guard(lock_);
    markedArrivals_ = arrivals_;
}

void ThreadQueue::WaitForArrival(std::optional<std::uint64_t> deadline) {
    std::unique_lock lock(lock_);
    auto arrived = [&] { return arrivals_ != markedArrivals_ || ended_; };
    // poll waits in real time, so under a virtual clock the sources are left out.
    if (!waitSources_.empty() && !Clock::IsVirtual()) {
        if (!arrived()) WaitWithSources(lock, deadline);
        return;
    }
    if (!deadline) {
        arrival_.wait(lock, arrived);
        return;
    }
    const std::uint64_t now = Clock::Now();
    // Also keeps the unsigned subtraction below from wrapping.
    if (*deadline <= now) return;
    // Capped below kInfinite, so a very long deadline is not taken for an endless wait.
    Clock::WaitFor(arrival_, lock,
                   static_cast<DWORD>(std::min<std::uint64_t>(*deadline - now, kInfinite - 1)), arrived);
}

void ThreadQueue::AddWaitSource(std::weak_ptr<WaitSource> source) {
    std::lock_guard guard(lock_);
    if (wakeFd_ < 0) wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Without a descriptor no arrival could interrupt the poll, so the source is not added.
    if (wakeFd_ >= 0) waitSources_.push_back(std::move(source));
}

void ThreadQueue::RemoveWaitSource(const WaitSource* source) {
    std::lock_guard guard(lock_);
    std::erase_if(waitSources_, [source](const std::weak_ptr<WaitSource>& entry) {
        auto held = entry.lock();
        return !held || held.get() == source;
    });
}

void ThreadQueue::WaitWithSources(std::unique_lock<std::mutex>& lock, std::optional<std::uint64_t> deadline) {
    // Strong references keep the sources alive while the lock is released.
    std::vector<std::shared_ptr<WaitSource>> sources;
    for (const auto& entry : waitSources_) {
        if (auto source = entry.lock()) sources.push_back(std::move(source));
    }
    int timeout = -1;
    if (deadline) {
        const std::uint64_t now = Clock::Now();
        if (*deadline <= now) return;
        timeout = static_cast<int>(std::min<std::uint64_t>(*deadline - now, std::numeric_limits<int>::max()));
    }
    // Set before unlocking: an arrival from here on writes to the descriptor, which stays readable
    // until read, so even one before poll starts ends the wait.
    polling_ = true;
    lock.unlock();
    // Sources begin and end outside the lock: they post to this queue.
    std::vector<pollfd> watched{{wakeFd_, POLLIN, 0}};
    std::vector<WaitSource*> waiting;
    for (const auto& source : sources) {
        const int fd = source->BeginWait();
        // A source without a descriptor sits out this wait and gets no EndWait.
        if (fd < 0) continue;
        watched.push_back({fd, POLLIN, 0});
        waiting.push_back(source.get());
    }
    // A signal alone must not end the wait.
    while (poll(watched.data(), watched.size(), timeout) < 0 && errno == EINTR) {
    }
    lock.lock();
    // Cleared under the lock before the descriptor is read, so no further write follows. One read
    // resets the counter: three arrivals read as 3, and the next poll starts quiet.
    polling_ = false;
    lock.unlock();
    if (watched[0].revents != 0) {
        std::uint64_t wakes = 0;
        [[maybe_unused]] const ssize_t read = ::read(wakeFd_, &wakes, sizeof wakes);
    }
    // watched[0] is the wake descriptor, hence the offset of one. Sources that were not readable
    // are ended too.
    for (std::size_t i = 0; i < waiting.size(); ++i) waiting[i]->EndWait(watched[i + 1].revents != 0);
    // May destroy a source, so it happens before the lock is taken again: a destructor calling
    // RemoveWaitSource would need it.
    sources.clear();
    lock.lock();
}

std::vector<MSG> ThreadQueue::End() {
    std::deque<std::shared_ptr<detail::SentMessage>> waiting;
    std::vector<MSG> dropped;
    {
        std::lock_guard guard(lock_);
        // Set under the lock that Post, PostInput and Submit test it under, so they add nothing
        // after the queue is emptied.
        ended_ = true;
        waiting.swap(sent_);
        for (auto& posted : posted_) dropped.push_back(posted.msg);
        posted_.clear();
        rawInput_.clear();
        arrival_.notify_all();
    }
    std::for_each(waiting.begin(), waiting.end(), AnswerWithZero);
    auto& registry = Registry();
    std::lock_guard guard(registry.lock);
    auto it = registry.queues.find(threadId_);
    // A newer queue registered under the same thread id is left alone.
    if (it != registry.queues.end() && it->second.get() == this) registry.queues.erase(it);
    return dropped;
}

}  // namespace plat
