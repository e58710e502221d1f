/*
 * Runs HTTP transfers and tasks on a few detached threads and brings their reports back to the
 * owner's thread. Start and StartTask fill a Transfer for Queue, which enters it in transfers_ by
 * id and appends it to queue_. A worker takes it from the queue, runs it, stores the result and
 * posts the id to a sink window, whose procedure has Deliver look the id up and call the handler.
 * lock_ guards both containers and the fields that workers and owners share; it is not held while
 * work or handlers run.
 */
#include "platform/net/HttpWorkerPool.h"

#include <optional>
#include <thread>
#include <utility>

#include "platform/base/HandleCounter.h"
#include "platform/net/HttpCancel.h"
#include "platform/win/WindowApi.h"

namespace plat {
namespace {

// Enough for the few transfers the program runs at once; more wait.
constexpr int kWorkerCount = 4;

}  // namespace

// Held by shared pointers in the map, the queue and the worker, so it outlives its removal from
// the map for as long as someone still uses it.
struct HttpWorkerPool::Transfer {
    DWORD id = 0;
    HttpRequest request;
    // Set: the worker runs it in place of the request, its text the body.
    Task task;
    std::shared_ptr<HttpSession> session;
    // Null: nothing is reported.
    HWND sink;
    HttpProgressHandler progress;
    DoneHandler done;
    HttpCancel cancel;
    // Guarded by the pool's lock.
    HttpProgress newest;
    // True from the posting of a progress report until Deliver takes it.
    bool progressPosted = false;
    // Set when the work has ended, which tells Cancel that it comes too late.
    std::optional<HttpResult> result;
};

HttpWorkerPool& HttpWorkerPool::Instance() {
    // Never destroyed: its workers may still run at exit.
    static auto* pool = new HttpWorkerPool;
    return *pool;
}

HttpWorkerPool::HttpWorkerPool() : delivery_("JsHttpSink", &HttpWorkerPool::SinkProc) {}

DWORD HttpWorkerPool::Start(HttpRequest request, HWND owner, HttpProgressHandler progress, DoneHandler done,
                            std::shared_ptr<HttpSession> session) {
    auto transfer = std::make_shared<Transfer>();
    transfer->request = std::move(request);
    transfer->session = std::move(session);
    transfer->progress = std::move(progress);
    transfer->done = std::move(done);
    return Queue(std::move(transfer), owner);
}

DWORD HttpWorkerPool::StartTask(Task task, HWND owner, TaskDoneHandler done) {
    auto transfer = std::make_shared<Transfer>();
    transfer->task = std::move(task);
    // Run puts a task's text in the result's body, so this wrapper lets Deliver treat tasks and
    // requests alike.
    if (done) transfer->done = [done = std::move(done)](const HttpResult& result) { done(result.body); };
    return Queue(std::move(transfer), owner);
}

DWORD HttpWorkerPool::Queue(std::shared_ptr<Transfer> transfer, HWND owner) {
    const HWND sink = owner ? delivery_.Acquire(owner) : HWND();
    // Only an owner that gets no sink is turned away; work without an owner still runs.
    if (owner && !sink) return 0;
    const DWORD id = HandleCounter::Next();
    if (id == 0) {
        // Nothing will be delivered for this transfer, so the sink is given back here.
        if (sink) delivery_.Release(sink);
        return 0;
    }
    transfer->id = id;
    transfer->sink = sink;
    {
        // The id is set and entered before a worker can take the transfer, so Run and Deliver find
        // it in the map.
        std::lock_guard guard(lock_);
        transfers_.emplace(transfer->id, transfer);
        queue_.push_back(transfer);
        StartWorkers();
    }
    queued_.notify_one();
    return id;
}

bool HttpWorkerPool::Cancel(DWORD transfer) {
    std::shared_ptr<Transfer> found;
    {
        std::lock_guard guard(lock_);
        auto it = transfers_.find(transfer);
        if (it == transfers_.end() || it->second->result) return false;
        found = it->second;
    }
    // Outside the lock; found keeps the transfer alive should it end meanwhile.
    found->cancel.Cancel();
    return true;
}

void HttpWorkerPool::StartWorkers() {
    // Runs under lock_, so two first callers cannot both start the workers.
    if (std::exchange(workersStarted_, true)) return;
    for (int i = 0; i < kWorkerCount; ++i) std::thread([this] { Work(); }).detach();
}

void HttpWorkerPool::Work() {
    for (;;) {
        std::shared_ptr<Transfer> transfer;
        {
            std::unique_lock lock(lock_);
            queued_.wait(lock, [this] { return !queue_.empty(); });
            transfer = std::move(queue_.front());
            queue_.pop_front();
        }
        Run(*transfer);
    }
}

void HttpWorkerPool::Run(Transfer& transfer) {
    HttpResult result;
    if (transfer.task) {
        result.body = transfer.task();
        result.outcome = HttpResult::Outcome::Done;
    } else {
        // Serves a request that brought no session; its cookies go when the transfer ends.
        HttpSession ownSession;
        HttpSession& session = transfer.session ? *transfer.session : ownSession;
        result = session.Perform(
            transfer.request, [this, &transfer](const HttpProgress& progress) { OnProgress(transfer, progress); },
            &transfer.cancel);
    }
    {
        std::lock_guard guard(lock_);
        transfer.result = std::move(result);
        // Without a sink no Deliver will follow to remove the entry.
        if (!transfer.sink) transfers_.erase(transfer.id);
    }
    if (transfer.sink && !detail::EventDelivery::Post(transfer.sink, transfer.id, kDone)) {
        // The owner's thread is gone: nobody takes the report.
        std::lock_guard guard(lock_);
        transfers_.erase(transfer.id);
    }
}

void HttpWorkerPool::OnProgress(Transfer& transfer, const HttpProgress& progress) {
    if (!transfer.sink) return;
    {
        std::lock_guard guard(lock_);
        transfer.newest = progress;
        // One message is under way at a time: if 10, 20 and 30 bytes are noted before the owner
        // takes it, the handler runs once, with 30.
        if (std::exchange(transfer.progressPosted, true)) return;
    }
    detail::EventDelivery::Post(transfer.sink, transfer.id, kProgress);
}

void HttpWorkerPool::Deliver(DWORD id, std::uint64_t report) {
    std::shared_ptr<Transfer> transfer;
    HttpProgress progress;
    HttpResult result;
    {
        std::lock_guard guard(lock_);
        auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        transfer = it->second;
        if (report == kProgress) {
            progress = transfer->newest;
            transfer->progressPosted = false;
        } else {
            result = std::move(*transfer->result);
            // The entry goes before done runs, so a Cancel from within the handler returns false.
            transfers_.erase(it);
        }
    }
    if (report == kProgress) {
        // Handlers run without the lock, so a slow one holds up neither the workers nor other
        // owners.
        if (transfer->progress) transfer->progress(progress);
        return;
    }
    if (transfer->done) transfer->done(result);
    // The sink taken in Queue is kept until here, because progress reports use it too.
    delivery_.Release(transfer->sink);
}

LRESULT HttpWorkerPool::SinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != detail::EventDelivery::kDeliverMessage) return DefWindowProc(hwnd, message, wParam, lParam);
    Instance().Deliver(static_cast<DWORD>(wParam), static_cast<std::uint64_t>(lParam));
    return 0;
}

}  // namespace plat
