#pragma once
// The thread that runs GTK. Other threads hand it requests, which it runs
// in order between its own events; handing one over never waits for the
// display thread, and the display thread waits for no other thread's work
// (at most for rows of presented pixels being copied).

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace plat::detail {

class DisplayThread {
public:
    // Starts the thread, which runs `open` and, when that succeeds, GTK's
    // main loop for the rest of the process. Waits for `open` only; null
    // when it failed. One display thread per process.
    static DisplayThread* Start(std::function<bool()> open);

    // Any thread.
    void Post(std::function<void()> request);
    // Runs `request` on the display thread and waits for its result, at
    // most a few seconds: `fallback` when the display does not answer.
    // From the display thread itself it runs at once.
    template <class Result>
    Result Call(std::function<Result()> request, Result fallback);

private:
    DisplayThread() = default;

    static int RunPosted(void* self);

    static constexpr auto kCallLimit = std::chrono::seconds(5);

    std::mutex lock_;
    std::deque<std::function<void()>> posted_;
    bool scheduled_ = false;
    std::thread::id id_;
};

template <class Result>
Result DisplayThread::Call(std::function<Result()> request, Result fallback) {
    if (std::this_thread::get_id() == id_) return request();
    auto answer = std::make_shared<std::promise<Result>>();
    auto result = answer->get_future();
    Post([answer, request = std::move(request)] { answer->set_value(request()); });
    if (result.wait_for(kCallLimit) != std::future_status::ready) return fallback;
    return result.get();
}

}  // namespace plat::detail
