#pragma once
// Transfers for user-interface threads: each runs on a worker of the pool,
// and what it reports reaches the owner window's thread by a post, so no
// transfer ever blocks that thread and no worker ever waits for it. A
// caller's own blocking transfer (a task) runs there the same way.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/base/Handle.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResult.h"
#include "platform/net/HttpSession.h"
#include "platform/net/detail/EventDelivery.h"
#include "platform/sys/ProjectLock.h"

namespace plat {

class HttpWorkerPool {
public:
    using DoneHandler = std::function<void(const HttpResult&)>;
    // A task's work, run on a worker, and what it answers, on the owner's
    // thread.
    using Task = std::function<std::string()>;
    using TaskDoneHandler = std::function<void(const std::string&)>;

    static HttpWorkerPool& Instance();

    // Queues the request (in the session's cookies, or in none). Both
    // handlers run on the owner's thread: progress with the newest figures
    // (changes that come faster than the thread takes them come as one),
    // then done once. Without an owner nothing is reported. The transfer's
    // id; 0 when the owner is no live window.
    DWORD Start(HttpRequest request, HWND owner, HttpProgressHandler progress, DoneHandler done,
                std::shared_ptr<HttpSession> session = {});
    // Queues the task; done gets its answer. The task's id; 0 when the
    // owner is no live window (the task does not run).
    DWORD StartTask(Task task, HWND owner, TaskDoneHandler done);
    // Any thread: the transfer ends as Cancelled, unless it has already
    // ended. False when it has, or for an unknown id.
    bool Cancel(DWORD transfer);

private:
    struct Transfer;
    enum Report : std::uint64_t { kProgress = 1, kDone = 2 };

    HttpWorkerPool();
    // Queues the transfer for the owner (none: nothing is reported); its
    // id, 0 when the owner is no live window.
    DWORD Queue(std::shared_ptr<Transfer> transfer, HWND owner);
    void StartWorkers();
    void Work();
    void Run(Transfer& transfer);
    void OnProgress(Transfer& transfer, const HttpProgress& progress);
    void Deliver(DWORD id, std::uint64_t report);
    static LRESULT SinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    Mutex lock_;
    std::condition_variable_any queued_;
    std::deque<std::shared_ptr<Transfer>> queue_;
    std::unordered_map<DWORD, std::shared_ptr<Transfer>> transfers_;
    bool workersStarted_ = false;
    detail::EventDelivery delivery_;
};

}  // namespace plat
