#pragma once
// The test quote server: listens on the loopback address and speaks the
// transport's framing on a thread of its own. It answers logins by its
// LoginPolicy, requests through the handler a test installs, pushes
// answers to every logged-in client (once or on a timer), and spoils
// frames on request (FaultPlan) for fault tests. Every method is thread
// safe; the handler runs on the server's thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/net/LoginRequest.h"
#include "tests/support/quoteserver/FaultPlan.h"
#include "tests/support/quoteserver/LoginPolicy.h"
#include "tests/support/quoteserver/ServerClient.h"
#include "tests/support/quoteserver/TcpListener.h"

namespace testsupport {

class QuoteServer {
public:
    // The answer packets to one request packet.
    using RequestHandler = std::function<std::vector<std::string>(std::string_view request)>;

    // Starts listening (port 0: any free port) and serving.
    explicit QuoteServer(WORD port = 0);
    ~QuoteServer();
    QuoteServer(const QuoteServer&) = delete;
    QuoteServer& operator=(const QuoteServer&) = delete;

    bool IsListening() const { return listener_.IsOpen(); }
    WORD Port() const { return port_; }

    void SetLoginPolicy(LoginPolicy policy);
    void SetRequestHandler(RequestHandler handler);
    void AddFault(FaultPlan fault);

    // Sends to every logged-in client: an answer once, or on a timer.
    void Push(std::string packet);
    void StartPushes(std::string packet, DWORD intervalMs);
    void StopPushes();
    // A notice (event code and text) to every logged-in client.
    void Notify(DWORD eventCode, std::string text);
    // Closes every client connection (reset: with a reset).
    void DropClients(bool reset);
    // Stops listening and closes every client: the server is gone.
    void Stop();

    std::vector<plat::LoginRequest> Logins() const;
    std::vector<std::string> Requests() const;
    std::size_t ClientCount() const;
    // Wait (real time) until the count is reached; false on timeout.
    bool WaitForLogins(std::size_t count, DWORD timeoutMs) const;
    bool WaitForRequests(std::size_t count, DWORD timeoutMs) const;
    bool WaitForClients(std::size_t count, DWORD timeoutMs) const;

private:
    using Task = std::function<void()>;

    void Serve();
    void RunTasks();
    void Accept();
    void Read(ServerClient& client);
    void HandleFrame(ServerClient& client, plat::FrameDecoder::Frame frame);
    bool AnswersPings() const;
    void AnswerLogin(ServerClient& client, std::string_view payload);
    void AnswerRequest(ServerClient& client, std::string_view request);
    void SendFrame(ServerClient& client, plat::WireFrame::Kind kind, std::string payload);
    bool TakeFault(plat::WireFrame::Kind kind, FaultPlan& fault);
    void SendPushes(std::uint64_t now);
    void ForEachLoggedIn(const std::function<void(ServerClient&)>& action);
    std::uint64_t NextDue() const;
    // Runs the task on the server's thread and waits until it ran.
    void Run(Task task);
    void Changed();
    bool WaitFor(DWORD timeoutMs, const std::function<bool()>& reached) const;

    TcpListener listener_;
    WORD port_;
    int wake_ = -1;

    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    LoginPolicy policy_;
    RequestHandler handler_;
    std::deque<FaultPlan> faults_;
    std::vector<plat::LoginRequest> logins_;
    std::vector<std::string> requests_;
    std::size_t clientCount_ = 0;
    std::vector<Task> tasks_;
    std::uint64_t tasksPosted_ = 0;
    std::uint64_t tasksRun_ = 0;
    bool stopping_ = false;

    // Server thread.
    std::vector<std::unique_ptr<ServerClient>> clients_;
    std::string pushPacket_;
    DWORD pushIntervalMs_ = 0;
    std::uint64_t nextPush_ = 0;

    std::thread thread_;
};

}  // namespace testsupport
