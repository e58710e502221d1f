#pragma once
// The message queue of one thread: posted messages, a quit request, input
// routed to the thread, and sends from other threads waiting to be served.
// A thread gets its queue when it first uses the window manager (so
// PostThreadMessage fails for a thread that never did) and loses it when
// it ends: its windows are destroyed, waiting senders get 0 and posted
// messages are dropped.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/win/detail/MessageFilter.h"
#include "platform/win/detail/RawInput.h"
#include "platform/win/detail/SentMessage.h"
#include "platform/win/detail/ThreadInputState.h"
#include "platform/win/WaitSource.h"

namespace plat {

class ThreadQueue {
public:
    explicit ThreadQueue(DWORD threadId) : threadId_(threadId) {}
    ~ThreadQueue();
    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    // The caller's queue, made on first use.
    static ThreadQueue& Current();
    static std::shared_ptr<ThreadQueue> CurrentShared();
    // The queue of a thread, or null when it has none or has ended.
    static std::shared_ptr<ThreadQueue> Find(DWORD threadId);
    // Shutdown: answers every waiting send with 0 and makes later
    // cross-thread sends return 0 at once.
    static void DrainAll();
    static bool IsDraining();

    DWORD ThreadId() const { return threadId_; }

    // Any thread. False once the queue has ended.
    bool Post(const MSG& msg);
    bool PostInput(detail::RawInput input);
    bool Submit(std::shared_ptr<detail::SentMessage> sent);
    void PostQuit(int exitCode);
    void Wake();
    // Records the answer of a send this queue's thread waits for.
    void Complete(detail::SentMessage& sent, LRESULT result);

    // Owning thread only.
    std::shared_ptr<detail::SentMessage> TakeSent();
    // The first posted message passing the filter; removed when asked.
    bool TakePosted(const detail::MessageFilter& filter, bool remove, MSG& out);
    bool TakeQuit(bool remove, MSG& out);
    // Input events in arrival order, by position; removal by sequence.
    std::optional<detail::RawInput> InputAt(std::size_t index) const;
    void RemoveInput(std::uint64_t sequence);
    // Removes the posted messages of a destroyed window.
    std::vector<MSG> PurgeWindow(HWND hwnd);
    // Blocks until something arrives after the last Mark, or until the
    // real-time deadline (Clock::Now() milliseconds) passes. In real time
    // the wait watches the wait sources too, and returns after one was
    // readable.
    void Mark();
    void WaitForArrival(std::optional<std::uint64_t> deadline);
    // Any thread. Sources are held weakly; a source is removed by its
    // address (or when it is gone).
    void AddWaitSource(std::weak_ptr<WaitSource> source);
    void RemoveWaitSource(const WaitSource* source);
    // Blocks until the send is answered, handing each send that reaches
    // this thread meanwhile to serve.
    template <class Serve>
    LRESULT WaitForReply(const std::shared_ptr<detail::SentMessage>& sent, Serve serve) {
        AwaitQuickAnswer(*sent);
        for (;;) {
            std::shared_ptr<detail::SentMessage> incoming;
            {
                std::unique_lock lock(lock_);
                arrival_.wait(lock, [&] { return sent->done || !sent_.empty(); });
                if (sent->done) return sent->result;
                incoming = std::move(sent_.front());
                sent_.pop_front();
            }
            serve(incoming);
        }
    }
    detail::ThreadInputState& Input() { return inputState_; }
    // Watches a little while for the answer of a send before its sender
    // sleeps: a receiver that is awake answers within microseconds, far
    // sooner than a sleeping sender is woken on a busy machine.
    static void AwaitQuickAnswer(const detail::SentMessage& sent);
    // Tears the queue down (the thread's windows are already gone):
    // answers waiting sends with 0 and returns the dropped posted messages.
    std::vector<MSG> End();

private:
    struct PostedMessage {
        MSG msg;
        std::uint64_t sequence;
    };

    void Arrived();
    // The wait of WaitForArrival on the wake descriptor and the sources;
    // entered and left with the lock held.
    void WaitWithSources(std::unique_lock<std::mutex>& lock, std::optional<std::uint64_t> deadline);

    const DWORD threadId_;
    mutable std::mutex lock_;
    std::condition_variable arrival_;
    std::deque<PostedMessage> posted_;
    std::deque<detail::RawInput> rawInput_;
    std::deque<std::shared_ptr<detail::SentMessage>> sent_;
    std::uint64_t nextSequence_ = 1;
    std::uint64_t arrivals_ = 0;
    std::uint64_t markedArrivals_ = 0;
    bool quit_ = false;
    int quitCode_ = 0;
    bool ended_ = false;
    detail::ThreadInputState inputState_;
    std::vector<std::weak_ptr<WaitSource>> waitSources_;
    // Written on each arrival while the thread polls (made with the first
    // source).
    int wakeFd_ = -1;
    bool polling_ = false;
};

}  // namespace plat
