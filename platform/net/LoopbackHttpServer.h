#pragma once
// An HTTP/1.1 server on the loopback address: it accepts connections on a
// thread of its own and talks to each on a thread of the connection's,
// which the talk function given runs until it returns. Connections stay
// open between requests. The destructor raises the stop, which ends every
// wait on a connection, and waits for the threads.

#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/net/TcpListener.h"
#include "platform/net/HttpConnection.h"
#include "platform/net/SignalFd.h"

namespace plat {

class LoopbackHttpServer {
public:
    using Talk = std::function<void(HttpConnection&)>;

    // Port 0 takes a free port.
    explicit LoopbackHttpServer(Talk talk, WORD port = 0);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool IsListening() const { return listener_.IsOpen(); }
    WORD Port() const { return listener_.Port(); }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string Url(std::string_view path) const;
    const SignalFd& Stop() const { return stop_; }

private:
    void Serve();

    Talk talk_;
    plat::TcpListener listener_;
    SignalFd stop_;
    std::vector<std::thread> talkers_;
    std::thread thread_;
};

}  // namespace plat
