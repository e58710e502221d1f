#include "tests/support/quoteserver/QuoteServer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/base/ByteWriter.h"
#include "platform/net/LoginRefusal.h"
#include "platform/net/NetClock.h"
#include "platform/net/ServerNotice.h"
#include "tests/support/quoteserver/AnswerPackets.h"

namespace testsupport {
namespace {

constexpr std::size_t kServerReadSize = 64 * 1024;
constexpr int kServerReadsPerTurn = 16;
constexpr std::size_t kCopiedPayloadSize = 64 * 1024;

void Wake(int fd) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(fd, &one, sizeof one);
}

int PollTimeout(std::uint64_t due, std::uint64_t now) {
    if (due == 0) return -1;
    return due <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(due - now, INT_MAX));
}

}  // namespace

QuoteServer::QuoteServer(WORD port)
    : listener_(port), port_(listener_.Port()), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    thread_ = std::thread([this] { Serve(); });
}

QuoteServer::~QuoteServer() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    Wake(wake_);
    thread_.join();
    close(wake_);
}

void QuoteServer::SetLoginPolicy(LoginPolicy policy) {
    std::lock_guard guard(lock_);
    policy_ = std::move(policy);
}

void QuoteServer::SetRequestHandler(RequestHandler handler) {
    std::lock_guard guard(lock_);
    handler_ = std::move(handler);
}

void QuoteServer::AddFault(FaultPlan fault) {
    std::lock_guard guard(lock_);
    faults_.push_back(fault);
}

void QuoteServer::Push(std::string packet) {
    Run([this, &packet] {
        ForEachLoggedIn([&](ServerClient& client) { SendFrame(client, plat::WireFrame::Kind::Answer, packet); });
    });
}

void QuoteServer::StartPushes(std::string packet, DWORD intervalMs) {
    Run([&] {
        pushPacket_ = std::move(packet);
        pushIntervalMs_ = intervalMs;
        nextPush_ = plat::NetClock::NowMs();
    });
}

void QuoteServer::StopPushes() {
    Run([this] { pushIntervalMs_ = 0; });
}

void QuoteServer::Notify(DWORD eventCode, std::string text) {
    plat::ServerNotice notice;
    notice.eventCode = eventCode;
    notice.text = std::move(text);
    const std::string payload = notice.Encode();
    Run([&] {
        ForEachLoggedIn([&](ServerClient& client) { SendFrame(client, plat::WireFrame::Kind::Notice, payload); });
    });
}

void QuoteServer::DropClients(bool reset) {
    Run([this, reset] {
        for (auto& client : clients_) client->Close(reset);
    });
}

void QuoteServer::Stop() {
    Run([this] {
        listener_.Close();
        for (auto& client : clients_) client->Close(false);
    });
}

std::vector<plat::LoginRequest> QuoteServer::Logins() const {
    std::lock_guard guard(lock_);
    return logins_;
}

std::vector<std::string> QuoteServer::Requests() const {
    std::lock_guard guard(lock_);
    return requests_;
}

std::size_t QuoteServer::ClientCount() const {
    std::lock_guard guard(lock_);
    return clientCount_;
}

bool QuoteServer::WaitForLogins(std::size_t count, DWORD timeoutMs) const {
    return WaitFor(timeoutMs, [&] { return logins_.size() >= count; });
}

bool QuoteServer::WaitForRequests(std::size_t count, DWORD timeoutMs) const {
    return WaitFor(timeoutMs, [&] { return requests_.size() >= count; });
}

bool QuoteServer::WaitForClients(std::size_t count, DWORD timeoutMs) const {
    return WaitFor(timeoutMs, [&] { return clientCount_ == count; });
}

void QuoteServer::Serve() {
    std::vector<pollfd> polled;
    std::vector<ServerClient*> polledClients;
    for (;;) {
        {
            std::lock_guard guard(lock_);
            if (stopping_) return;
        }
        const std::uint64_t now = plat::NetClock::NowMs();
        SendPushes(now);
        for (auto& client : clients_) client->Flush(now);
        std::erase_if(clients_, [](const auto& client) { return !client->IsOpen(); });
        {
            std::lock_guard guard(lock_);
            clientCount_ = clients_.size();
        }
        Changed();
        polled.assign({{wake_, POLLIN, 0}, {listener_.Fd(), POLLIN, 0}});
        polledClients.clear();
        for (auto& client : clients_) {
            const short events = POLLIN | (client->WaitsForSocket(now) ? POLLOUT : 0);
            polled.push_back({client->Fd(), events, 0});
            polledClients.push_back(client.get());
        }
        if (poll(polled.data(), polled.size(), PollTimeout(NextDue(), now)) <= 0) continue;
        if (polled[0].revents & POLLIN) RunTasks();
        if (polled[1].revents & POLLIN) Accept();
        for (std::size_t i = 0; i < polledClients.size(); ++i) {
            if (polled[i + 2].revents & (POLLIN | POLLHUP | POLLERR)) Read(*polledClients[i]);
        }
    }
}

void QuoteServer::RunTasks() {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read(wake_, &count, sizeof count);
    std::vector<Task> tasks;
    {
        std::lock_guard guard(lock_);
        tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
    {
        std::lock_guard guard(lock_);
        tasksRun_ += tasks.size();
    }
    Changed();
}

void QuoteServer::Accept() {
    for (plat::TcpSocket socket = listener_.Accept(); socket.IsOpen(); socket = listener_.Accept()) {
        clients_.push_back(std::make_unique<ServerClient>(std::move(socket)));
    }
}

void QuoteServer::Read(ServerClient& client) {
    BYTE buffer[kServerReadSize];
    for (int turn = 0; turn < kServerReadsPerTurn && client.IsOpen(); ++turn) {
        const ssize_t n = client.Receive(buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        if (n <= 0) {
            client.Close(false);
            return;
        }
        for (std::size_t at = 0; at < static_cast<std::size_t>(n) && client.IsOpen();) {
            std::size_t used = 0;
            const auto status = client.decoder.Feed(buffer + at, static_cast<std::size_t>(n) - at, used);
            at += used;
            if (status == plat::FrameDecoder::Status::Malformed) client.Close(true);
            if (status == plat::FrameDecoder::Status::Frame) HandleFrame(client, client.decoder.TakeFrame());
        }
    }
}

void QuoteServer::HandleFrame(ServerClient& client, plat::FrameDecoder::Frame frame) {
    const std::string_view payload = frame.payload->View();
    switch (frame.kind) {
        case plat::WireFrame::Kind::Login: AnswerLogin(client, payload); break;
        case plat::WireFrame::Kind::Request: AnswerRequest(client, payload); break;
        case plat::WireFrame::Kind::Ping:
            if (AnswersPings()) SendFrame(client, plat::WireFrame::Kind::Pong, {});
            break;
        default: break;
    }
}

bool QuoteServer::AnswersPings() const {
    std::lock_guard guard(lock_);
    return policy_.answerPings;
}

void QuoteServer::AnswerLogin(ServerClient& client, std::string_view payload) {
    auto login = plat::LoginRequest::Decode(payload);
    LoginPolicy policy;
    {
        std::lock_guard guard(lock_);
        policy = policy_;
        if (login) logins_.push_back(*login);
    }
    Changed();
    if (!login) {
        client.Close(true);
        return;
    }
    if (policy.refuse) {
        plat::LoginRefusal refusal;
        refusal.final = policy.refuseFinal;
        refusal.reason = policy.refuseReason;
        SendFrame(client, plat::WireFrame::Kind::Refusal, refusal.Encode());
        client.QueueClose(false);
        return;
    }
    const bool message = !policy.message.empty();
    std::string packet = AnswerPackets::LoginAnswer(static_cast<WORD>(login->loginType), policy.serverId,
                                                    policy.kindFlags, message ? -1 : 0,
                                                    message ? policy.message : policy.configText);
    if (policy.compress) packet = AnswerPackets::Compressed(packet);
    if (!policy.packet.empty()) packet = policy.packet;
    SendFrame(client, plat::WireFrame::Kind::LoginAnswer, packet);
    client.loggedIn = true;
}

void QuoteServer::AnswerRequest(ServerClient& client, std::string_view request) {
    RequestHandler handler;
    {
        std::lock_guard guard(lock_);
        requests_.emplace_back(request);
        handler = handler_;
    }
    Changed();
    if (!handler) return;
    for (std::string& answer : handler(request)) SendFrame(client, plat::WireFrame::Kind::Answer, std::move(answer));
}

void QuoteServer::SendFrame(ServerClient& client, plat::WireFrame::Kind kind, std::string payload) {
    const std::uint64_t now = plat::NetClock::NowMs();
    FaultPlan fault;
    if (!TakeFault(kind, fault)) {
        // A large payload goes out as it is, after its header, uncopied.
        std::string header;
        plat::WireFrame::AppendHeader(header, kind, payload.size());
        if (payload.size() <= kCopiedPayloadSize) {
            client.Queue(header + payload, now);
        } else {
            client.Queue(std::move(header), now);
            client.Queue(std::move(payload), now);
        }
        return;
    }
    std::string frame = plat::WireFrame::Encode(kind, payload);
    switch (fault.kind) {
        case FaultPlan::Kind::Drop: break;
        case FaultPlan::Kind::Delay: client.Queue(std::move(frame), now + fault.delayMs); break;
        case FaultPlan::Kind::Slow: {
            const std::size_t piece = std::max<std::size_t>(fault.pieceBytes, 1);
            for (std::size_t at = 0, i = 0; at < frame.size(); at += piece, ++i) {
                client.Queue(frame.substr(at, piece), now + i * fault.delayMs);
            }
            break;
        }
        case FaultPlan::Kind::Truncate:
        case FaultPlan::Kind::Reset:
            client.Queue(frame.substr(0, fault.pieceBytes), now);
            client.QueueClose(fault.kind == FaultPlan::Kind::Reset);
            break;
        case FaultPlan::Kind::Garble:
            frame[0] = static_cast<char>(frame[0] ^ 0xFF);
            client.Queue(std::move(frame), now);
            break;
        case FaultPlan::Kind::Oversize: {
            plat::ByteWriter length;
            length.U32(static_cast<DWORD>(plat::WireFrame::kMaxPayload + 1));
            frame.replace(4, 4, length.Data());
            client.Queue(std::move(frame), now);
            break;
        }
    }
}

bool QuoteServer::TakeFault(plat::WireFrame::Kind kind, FaultPlan& fault) {
    std::lock_guard guard(lock_);
    auto it = std::find_if(faults_.begin(), faults_.end(), [kind](const FaultPlan& f) { return f.target == kind; });
    if (it == faults_.end()) return false;
    fault = *it;
    faults_.erase(it);
    return true;
}

void QuoteServer::SendPushes(std::uint64_t now) {
    if (pushIntervalMs_ == 0 || now < nextPush_) return;
    nextPush_ = now + pushIntervalMs_;
    ForEachLoggedIn([&](ServerClient& client) { SendFrame(client, plat::WireFrame::Kind::Answer, pushPacket_); });
}

void QuoteServer::ForEachLoggedIn(const std::function<void(ServerClient&)>& action) {
    for (auto& client : clients_) {
        if (client->IsOpen() && client->loggedIn) action(*client);
    }
}

std::uint64_t QuoteServer::NextDue() const {
    std::uint64_t next = pushIntervalMs_ != 0 ? nextPush_ : 0;
    for (const auto& client : clients_) {
        const std::uint64_t due = client->NextDue();
        if (due != 0 && (next == 0 || due < next)) next = due;
    }
    return next;
}

void QuoteServer::Run(Task task) {
    std::unique_lock lock(lock_);
    if (stopping_) return;
    tasks_.push_back(std::move(task));
    const std::uint64_t ticket = ++tasksPosted_;
    Wake(wake_);
    changed_.wait(lock, [&] { return tasksRun_ >= ticket || stopping_; });
}

void QuoteServer::Changed() { changed_.notify_all(); }

bool QuoteServer::WaitFor(DWORD timeoutMs, const std::function<bool()>& reached) const {
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), reached);
}

}  // namespace testsupport
