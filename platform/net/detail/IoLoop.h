#pragma once
// The one I/O thread of the transport: an epoll loop over every socket,
// tasks handed to it from other threads, and deadlines. Sockets are
// watched under a 64-bit key (the connection handle), never an address.

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::detail {

class IoLoop {
public:
    class Handler {
    public:
        virtual ~Handler() = default;
        virtual void OnSocketReady(std::uint64_t key, std::uint32_t events) = 0;
        // Called on every turn with NetClock::NowMs(): handle what is due
        // and answer the next deadline, 0 for none.
        virtual std::uint64_t OnTurn(std::uint64_t now) = 0;
    };

    IoLoop();
    // Ends the thread; tasks not run yet are dropped, later ones too.
    ~IoLoop();
    IoLoop(const IoLoop&) = delete;
    IoLoop& operator=(const IoLoop&) = delete;

    // Starts the thread; the handler must outlive the loop.
    void Start(Handler& handler);

    // Any thread: runs the task on the I/O thread.
    void Run(std::function<void()> task);
    // Any thread (epoll is thread safe). events: EPOLLIN, EPOLLOUT...
    bool Watch(int fd, std::uint64_t key, std::uint32_t events);
    bool Rewatch(int fd, std::uint64_t key, std::uint32_t events);
    void Unwatch(int fd);

private:
    void Wake();
    void Loop(Handler& handler);
    void RunTasks();
    int TimeoutUntil(std::uint64_t deadline, std::uint64_t now) const;

    int epoll_ = -1;
    int wake_ = -1;
    std::mutex lock_;
    std::vector<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace plat::detail
