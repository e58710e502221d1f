#pragma once
// The thread that runs GTK. Other threads hand it requests, which it runs
// in order between its own events; handing one over never waits for the
// display thread, and the display thread never waits for anyone.

#include <deque>
#include <functional>
#include <mutex>

namespace plat::detail {

class DisplayThread {
public:
    // Starts the thread, which runs `open` and, when that succeeds, GTK's
    // main loop for the rest of the process. Waits for `open` only; null
    // when it failed. One display thread per process.
    static DisplayThread* Start(std::function<bool()> open);

    // Any thread.
    void Post(std::function<void()> request);

private:
    DisplayThread() = default;

    static int RunPosted(void* self);

    std::mutex lock_;
    std::deque<std::function<void()>> posted_;
    bool scheduled_ = false;
};

}  // namespace plat::detail
