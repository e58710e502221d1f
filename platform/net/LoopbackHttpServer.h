#pragma once
// An HTTP/1.1 server on the loopback address: it accepts connections on a
// thread of its own and talks to each on a thread of the connection's,
// which the talk function given runs until it returns; the thread of a
// connection that has ended is joined when the next one comes. Connections
// stay open between requests, until idle too long (HttpConnection). At
// most maxTalkers connections are talked to at once: for a connection
// beyond them the one idle longest is closed, and when none is idle the
// new one is refused (closed at once), as is one for which no descriptor
// or thread can be had, so held connections can neither use up the
// process nor shut other clients out. The destructor raises the stop,
// which ends every wait on a connection, and waits for the threads.

#include <atomic>
#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/net/TcpListener.h"
#include "platform/net/HttpConnection.h"
#include "platform/net/SignalFd.h"

namespace plat {

class LoopbackHttpServer {
public:
    using Talk = std::function<void(HttpConnection&)>;

    static constexpr std::size_t kMaxTalkers = 64;

    // Port 0 takes a free port.
    explicit LoopbackHttpServer(Talk talk, WORD port = 0, std::size_t maxTalkers = kMaxTalkers);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool IsListening() const { return listener_.IsOpen(); }
    WORD Port() const { return listener_.Port(); }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string Url(std::string_view path) const;
    const SignalFd& Stop() const { return stop_; }

private:
    struct Talker {
        Talker(TcpSocket socket, const SignalFd& stop) : client(std::move(socket)), connection(client.Fd(), stop) {}

        TcpSocket client;
        HttpConnection connection;
        std::thread thread;
        std::atomic<bool> ended{false};
    };

    void Serve();
    // Talks to the client on a thread of its own; closes it when no
    // thread can be had.
    void StartTalker(TcpSocket client);
    void JoinEndedTalkers();
    // Closes the connection idle longest and joins its thread; nothing
    // when none is idle.
    void CloseLongestIdle();

    Talk talk_;
    std::size_t maxTalkers_;
    plat::TcpListener listener_;
    SignalFd stop_;
    // The connections' threads; only the accepting thread touches the list.
    std::list<Talker> talkers_;
    std::thread thread_;
};

}  // namespace plat
