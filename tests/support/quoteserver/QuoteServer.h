#pragma once
// The test quote server: the program's loopback server with what the tests
// want of it: every login and request noted, requests answered by the
// handler a test installs, an answer pushed on a timer, and waits for
// logins, requests and connections. Every method is thread safe; the
// handler runs on the server's thread.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/LoopbackServer.h"

namespace testsupport {

using plat::FaultPlan;
using plat::LoginPolicy;

class QuoteServer {
public:
    // The answer packets to one request packet.
    using RequestHandler = std::function<std::vector<std::string>(std::string_view request)>;

    // Starts listening (port 0: any free port) and serving.
    explicit QuoteServer(WORD port = 0);
    QuoteServer(const QuoteServer&) = delete;
    QuoteServer& operator=(const QuoteServer&) = delete;

    bool IsListening() const { return server_.IsListening(); }
    WORD Port() const { return server_.Port(); }

    void SetLoginPolicy(LoginPolicy policy) { server_.SetLoginPolicy(std::move(policy)); }
    void SetRequestHandler(RequestHandler handler);
    void AddFault(FaultPlan fault) { server_.AddFault(fault); }

    // Sends to every logged-in client: an answer once, or on a timer.
    void Push(std::string packet) { server_.Push(std::move(packet)); }
    void StartPushes(std::string packet, DWORD intervalMs);
    void StopPushes() { server_.SetTick(0, {}); }
    // A notice (event code and text) to every logged-in client.
    void Notify(DWORD eventCode, std::string text) { server_.Notify(eventCode, std::move(text)); }
    // Closes every client connection (reset: with a reset).
    void DropClients(bool reset) { server_.DropClients(reset); }
    // Stops listening and closes every client: the server is gone.
    void Stop() { server_.Stop(); }

    std::vector<plat::LoginRequest> Logins() const;
    std::vector<std::string> Requests() const;
    std::size_t ClientCount() const { return server_.ClientCount(); }
    // Wait (real time) until the count is reached; false on timeout.
    bool WaitForLogins(std::size_t count, DWORD timeoutMs) const;
    bool WaitForRequests(std::size_t count, DWORD timeoutMs) const;
    bool WaitForClients(std::size_t count, DWORD timeoutMs) const;

private:
    bool WaitFor(DWORD timeoutMs, const std::function<bool()>& reached) const;
    // Runs the change under the lock and wakes the waiters.
    void Note(const std::function<void()>& change);

    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    RequestHandler handler_;
    std::vector<plat::LoginRequest> logins_;
    std::vector<std::string> requests_;
    std::size_t clientCount_ = 0;

    plat::LoopbackServer server_;
};

}  // namespace testsupport
