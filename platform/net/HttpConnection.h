#pragma once
// One client connection of a loopback HTTP server: the requests read from
// it and the answers written to it. Every wait ends when the server's stop
// is raised. A connection is idle from when it waits for a request until
// the request is read whole, and from when a write must wait for the
// client to take more until it has taken all: idle for kIdleMs (network
// clock) it ends, and the server may close it sooner to make room for
// another.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/HttpSeenRequest.h"
#include "platform/net/SignalFd.h"

namespace plat {

class HttpConnection {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::uint64_t kIdleMs = 15000;

    HttpConnection(int fd, const SignalFd& stop) : fd_(fd), stop_(stop) {}

    int Fd() const { return fd_; }
    // The next request; false when the client ends, sends no request that
    // can be read or none whole within kIdleMs, or when the connection was
    // closed as idle. A declared body longer than a megabyte is not read:
    // the client is answered 413 and the connection ends. A request in the
    // absolute form a forwarding proxy sends has the path of its address.
    bool Read(HttpSeenRequest& request);
    // The status line and the headers, with the length of the body or, when
    // none is given, "Transfer-Encoding: chunked".
    bool WriteHead(int status, const Headers& headers, std::optional<std::size_t> length);
    // False when the client ends, has not taken all within kIdleMs of
    // when the write had to wait for it, or the connection was closed as
    // idle.
    bool Write(std::string_view bytes);

    // Since when (network clock) the connection has been idle; nullopt
    // while it is not.
    std::optional<std::uint64_t> IdleSince() const;
    // From another thread: ends an idle connection, whose Read then returns
    // false; false (nothing done) for one that is not idle.
    bool CloseIdle();
    // The talk is over: the connection is never idle again, so its
    // descriptor may be closed.
    void End();

private:
    enum class State { kBusy, kIdle, kClosed };

    // The deadline of the request to come; nullopt once closed.
    std::optional<std::uint64_t> BeginIdle();
    // False when the connection was closed meanwhile.
    bool EndIdle();

    int fd_;
    const SignalFd& stop_;
    mutable std::mutex lock_;
    State state_ = State::kBusy;
    std::uint64_t idleSince_ = 0;
    // Bytes read past the last request.
    std::string pending_;
};

}  // namespace plat
