#pragma once
// The serving side of the instance link: a thread that takes connections
// of the same user on the listening socket and answers each request line
// with one reply line. Requests are answered one at a time, in order of
// arrival.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/win/detail/LinkSocket.h"

namespace plat::detail {

class LinkServer {
public:
    struct Reply {
        std::string line;
        // Runs once the reply is sent.
        std::function<void()> then;
    };
    using Answer = std::function<Reply(std::string_view request, DWORD client)>;

    LinkServer(LinkSocket listening, Answer answer);
    // Stops serving. An answer may be waiting for a window of the calling
    // thread, so the calling thread serves its messages meanwhile.
    ~LinkServer();
    LinkServer(const LinkServer&) = delete;
    LinkServer& operator=(const LinkServer&) = delete;

private:
    static constexpr std::size_t kMaxClients = 8;

    void Run();
    // False when the client is to be dropped.
    bool Serve(LinkSocket& client);
    void Finished();

    LinkSocket listening_;
    Answer answer_;
    int wake_[2] = {-1, -1};
    std::mutex lock_;
    std::condition_variable ended_;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace plat::detail
