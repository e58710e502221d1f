#pragma once
// A quote server on the loopback address, and on no other: it speaks the
// transport's framing on a thread of its own, answers logins by its
// LoginPolicy and requests through its owner's handler, sends answers and
// pushes to its logged-in clients, runs its owner's tick on a timer of the
// network clock, and spoils frames on request (FaultPlan). Every method is
// thread safe; the handlers and the tick run on the server's thread, where
// the methods take effect at once (elsewhere they wait until the server's
// thread has run them).

#include <atomic>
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

#include "platform/net/FaultPlan.h"
#include "platform/net/FrameDecoder.h"
#include "platform/net/LoginPolicy.h"
#include "platform/net/LoginRequest.h"
#include "platform/net/TcpListener.h"
#include "platform/net/detail/ServerClient.h"

namespace plat {

class LoopbackServer {
public:
    // Names one connection; never reused while the server runs.
    using ClientId = std::uint64_t;

    // What the owner hears, on the server's thread.
    struct Handlers {
        // A login that decodes, just before it is answered.
        std::function<void(ClientId, const LoginRequest&)> login;
        // The answers to a request packet of a logged-in client.
        std::function<std::vector<std::string>(ClientId, std::string_view)> request;
        // A connection ended, from either side.
        std::function<void(ClientId)> closed;
        // The number of open connections changed.
        std::function<void(std::size_t)> clientCount;
    };

    // Starts listening (port 0: any free port) and serving.
    explicit LoopbackServer(WORD port = 0);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool IsListening() const { return listening_; }
    WORD Port() const { return port_; }

    void SetHandlers(Handlers handlers);
    void SetLoginPolicy(LoginPolicy policy);
    void AddFault(FaultPlan fault);
    // Runs the tick every intervalMs of the network clock; 0 stops it.
    void SetTick(DWORD intervalMs, std::function<void()> tick);

    // An answer to one logged-in client; nothing once it has gone.
    void Send(ClientId client, std::string packet);
    // An answer to every logged-in client.
    void Push(std::string packet);
    // A notice (event code and text) to every logged-in client.
    void Notify(DWORD eventCode, std::string text);
    // Closes every client connection (reset: with a reset).
    void DropClients(bool reset);
    // Stops listening and closes every client: the server is gone.
    void Stop();
    // Open connections.
    std::size_t ClientCount() const { return clientCount_; }
    // Runs the task on the server's thread and waits until it ran (at
    // once on the server's thread itself).
    void RunOnServerThread(const std::function<void()>& task);

private:
    using Task = std::function<void()>;
    using Client = detail::ServerClient;

    void Serve();
    void Turn(std::uint64_t now);
    void RunTasks();
    void Accept();
    void Read(Client& client);
    void HandleFrame(Client& client, FrameDecoder::Frame frame);
    void AnswerLogin(Client& client, std::string_view payload);
    void AnswerRequest(Client& client, std::string_view request);
    void SendFrame(Client& client, WireFrame::Kind kind, std::string payload);
    bool TakeFault(WireFrame::Kind kind, FaultPlan& fault);
    void SendFaulty(Client& client, const FaultPlan& fault, std::string frame, std::uint64_t now);
    void RemoveClosedClients();
    void RunTick(std::uint64_t now);
    void ForEachLoggedIn(const std::function<void(Client&)>& action);
    std::uint64_t NextDue() const;

    TcpListener listener_;
    WORD port_;
    std::atomic<bool> listening_;
    int wake_ = -1;

    std::mutex lock_;
    std::condition_variable ran_;
    std::vector<Task> tasks_;
    std::uint64_t tasksPosted_ = 0;
    std::uint64_t tasksRun_ = 0;
    bool stopping_ = false;
    std::atomic<std::size_t> clientCount_{0};
    std::atomic<std::thread::id> serverThread_;

    // Server thread.
    Handlers handlers_;
    LoginPolicy policy_;
    std::deque<FaultPlan> faults_;
    std::vector<std::unique_ptr<Client>> clients_;
    ClientId nextId_ = 1;
    std::function<void()> tick_;
    DWORD tickIntervalMs_ = 0;
    std::uint64_t nextTick_ = 0;

    std::thread thread_;
};

}  // namespace plat
