/*
 * Runs a framed-protocol server on one thread that owns the clients, handlers, policy and faults.
 * Public calls from other threads are queued as tasks, and an eventfd wakes the poll loop to run
 * them. Each round of Serve runs the tick, sends what is due and removes closed clients, then
 * polls and handles tasks, new connections and incoming frames. Answers go through SendFrame,
 * which a planned fault may divert. lock_ guards only the task queue, its counters and the stop
 * flag.
 */
#include "platform/net/LoopbackServer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/base/ByteWriter.h"
#include "platform/net/AnswerCompressionApi.h"
#include "platform/net/LoginAnswer.h"
#include "platform/net/LoginRefusal.h"
#include "platform/net/NetClock.h"
#include "platform/net/ServerNotice.h"

namespace plat {
namespace {

constexpr std::size_t kServerReadSize = 64 * 1024;
// Bounds one client's share of a round: 16 reads of 64 KiB make 1 MiB at most before the others
// get their turn.
constexpr int kServerReadsPerTurn = 16;
constexpr std::size_t kCopiedPayloadSize = 64 * 1024;

void Wake(int fd) {
    const std::uint64_t one = 1;
    // The write can be refused only when the counter is full, and then the descriptor is readable
    // anyway.
    [[maybe_unused]] const auto written = write(fd, &one, sizeof one);
}

// A due time of 0 means nothing is planned, so poll waits without limit (-1). Due 1500 at time
// 1200 gives 300; a time already past gives 0.
int PollTimeout(std::uint64_t due, std::uint64_t now) {
    if (due == 0) return -1;
    return due <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(due - now, INT_MAX));
}

}  // namespace

LoopbackServer::LoopbackServer(WORD port)
    : listener_(port),
      port_(listener_.Port()),
      listening_(listener_.IsOpen()),
      wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    // Started in the body, when the members that Serve uses have been set up.
    thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
    {
        const std::lock_guard guard(lock_);
        stopping_ = true;
    }
    // Without this the thread could stay in poll and the join would not return. The eventfd is
    // closed only after the join, as the thread polls it until then.
    Wake(wake_);
    thread_.join();
    close(wake_);
}

void LoopbackServer::SetHandlers(Handlers handlers) {
    // Replaced on the thread that calls them, so the handlers need no lock.
    RunOnServerThread([&] { handlers_ = std::move(handlers); });
}

void LoopbackServer::SetLoginPolicy(LoginPolicy policy) {
    RunOnServerThread([&] { policy_ = std::move(policy); });
}

void LoopbackServer::AddFault(FaultPlan fault) {
    RunOnServerThread([&] { faults_.push_back(fault); });
}

void LoopbackServer::SetTick(DWORD intervalMs, std::function<void()> tick) {
    RunOnServerThread([&] {
        tick_ = std::move(tick);
        tickIntervalMs_ = intervalMs;
        // The first tick is due at once, not after one interval.
        nextTick_ = NetClock::NowMs();
    });
}

void LoopbackServer::Send(ClientId client, std::string packet) {
    RunOnServerThread([&] {
        for (auto& open : clients_) {
            // A client that is unknown, closed or not logged in gets nothing, and the caller is
            // not told.
            if (open->Id() == client && open->IsOpen() && open->loggedIn) {
                SendFrame(*open, WireFrame::Kind::Answer, std::move(packet));
            }
        }
    });
}

void LoopbackServer::Push(std::string packet) {
    RunOnServerThread([&] { ForEachLoggedIn([&](Client& client) { SendFrame(client, WireFrame::Kind::Answer, packet); }); });
}

void LoopbackServer::Notify(DWORD eventCode, std::string text) {
    ServerNotice notice;
    notice.eventCode = eventCode;
    notice.text = std::move(text);
    const std::string payload = notice.Encode();
    RunOnServerThread([&] { ForEachLoggedIn([&](Client& client) { SendFrame(client, WireFrame::Kind::Notice, payload); }); });
}

void LoopbackServer::DropClients(bool reset) {
    RunOnServerThread([&] {
        // Closing only marks the clients here; the next Turn erases them and reports them closed.
        for (auto& client : clients_) client->Close(reset);
    });
}

// Ends listening and the connections but not the thread, so later calls are still carried out.
void LoopbackServer::Stop() {
    RunOnServerThread([&] {
        listener_.Close();
        listening_ = false;
        for (auto& client : clients_) client->Close(false);
    });
}

void LoopbackServer::Serve() {
    serverThread_ = std::this_thread::get_id();
    std::vector<pollfd> polled;
    std::vector<Client*> polledClients;
    for (;;) {
        {
            const std::lock_guard guard(lock_);
            if (stopping_) break;
        }
        const std::uint64_t now = NetClock::NowMs();
        // Runs before the poll list is built, so the list holds no client that was just removed.
        Turn(now);
        polled.assign({{wake_, POLLIN, 0}, {listener_.Fd(), POLLIN, 0}});
        polledClients.clear();
        for (auto& client : clients_) {
            // A socket is writable most of the time, so asking for POLLOUT without need would make
            // poll return at once, over and over.
            const short events = POLLIN | (client->WaitsForSocket(now) ? POLLOUT : 0);
            polled.push_back({client->Fd(), events, 0});
            polledClients.push_back(client.get());
        }
        // On a timeout the next round's Turn does what has come due; an interrupted poll starts
        // over too.
        if (poll(polled.data(), polled.size(), PollTimeout(NextDue(), now)) <= 0) continue;
        if (polled[0].revents & POLLIN) RunTasks();
        if (polled[1].revents & POLLIN) Accept();
        // These pointers stay valid: clients are erased only in Turn, and Accept adds to clients_
        // without moving the Client objects. New clients are polled from the next round on.
        for (std::size_t i = 0; i < polledClients.size(); ++i) {
            if (polled[i + 2].revents & (POLLIN | POLLHUP | POLLERR)) Read(*polledClients[i]);
        }
    }
    // Whoever waits for a task is let go.
    ran_.notify_all();
}

// The order matters: what the tick queues is flushed in the same turn, and clients that the flush
// closes are removed at once.
void LoopbackServer::Turn(std::uint64_t now) {
    RunTick(now);
    for (auto& client : clients_) client->Flush(now);
    RemoveClosedClients();
}

void LoopbackServer::RemoveClosedClients() {
    const std::size_t before = clients_.size();
    for (auto it = clients_.begin(); it != clients_.end();) {
        if ((*it)->IsOpen()) {
            ++it;
            continue;
        }
        const ClientId id = (*it)->Id();
        // The client leaves the list before its handler runs, so a Send from the handler cannot
        // reach it.
        it = clients_.erase(it);
        if (handlers_.closed) handlers_.closed(id);
    }
    if (clients_.size() != before) {
        clientCount_ = clients_.size();
        if (handlers_.clientCount) handlers_.clientCount(clients_.size());
    }
}

void LoopbackServer::RunTick(std::uint64_t now) {
    if (tickIntervalMs_ == 0 || !tick_ || now < nextTick_) return;
    // Counted from now, so missed ticks do not pile up: with an interval of 100, a tick due at
    // 1000 but run at 1030 is next due at 1130.
    nextTick_ = now + tickIntervalMs_;
    tick_();
}

void LoopbackServer::RunTasks() {
    std::uint64_t count = 0;
    // Reading resets the counter, and it has to come before the swap: a task posted in between is
    // then taken by the swap, while a later one wakes poll again. The other way round, its wake
    // could be lost.
    [[maybe_unused]] const auto read = ::read(wake_, &count, sizeof count);
    std::vector<Task> tasks;
    {
        const std::lock_guard guard(lock_);
        // Swapped out so that the tasks run without the lock and other threads can post meanwhile.
        tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
    {
        const std::lock_guard guard(lock_);
        // Raised after the whole batch has run, which releases each waiter whose ticket it
        // reaches.
        tasksRun_ += tasks.size();
    }
    ran_.notify_all();
}

void LoopbackServer::Accept() {
    const std::size_t before = clients_.size();
    // Takes all waiting connections, until Accept returns a socket that is not open.
    for (TcpSocket socket = listener_.Accept(); socket.IsOpen(); socket = listener_.Accept()) {
        clients_.push_back(std::make_unique<Client>(nextId_++, std::move(socket)));
    }
    if (clients_.size() == before) return;
    clientCount_ = clients_.size();
    if (handlers_.clientCount) handlers_.clientCount(clients_.size());
}

void LoopbackServer::Read(Client& client) {
    BYTE buffer[kServerReadSize];
    for (int turn = 0; turn < kServerReadsPerTurn && client.IsOpen(); ++turn) {
        const ssize_t n = client.Receive(buffer, sizeof buffer);
        // Nothing more to read, or interrupted: poll reports the socket again if data is left.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        // Zero means that the peer has closed its side; other errors end the client as well.
        if (n <= 0) {
            client.Close(false);
            return;
        }
        // One read may hold several frames or a part of one. With a 40-byte frame and 60 bytes of
        // the next, the first pass uses 40 and handles the frame, and the second starts at 40. A
        // client closed by its frame gets no further pass.
        for (std::size_t at = 0; at < static_cast<std::size_t>(n) && client.IsOpen();) {
            std::size_t used = 0;
            const auto status = client.decoder.Feed(buffer + at, static_cast<std::size_t>(n) - at, used);
            at += used;
            if (status == FrameDecoder::Status::Malformed) client.Close(true);
            if (status == FrameDecoder::Status::Frame) HandleFrame(client, client.decoder.TakeFrame());
        }
    }
}

void LoopbackServer::HandleFrame(Client& client, FrameDecoder::Frame frame) {
    const std::string_view payload = frame.payload->View();
    switch (frame.kind) {
        case WireFrame::Kind::Login: AnswerLogin(client, payload); break;
        case WireFrame::Kind::Request:
            // Requests that come before the login are dropped without an answer, whereas pings are
            // answered at any time.
            if (client.loggedIn) AnswerRequest(client, payload);
            break;
        case WireFrame::Kind::Ping:
            if (policy_.answerPings) SendFrame(client, WireFrame::Kind::Pong, {});
            break;
        default: break;
    }
}

void LoopbackServer::AnswerLogin(Client& client, std::string_view payload) {
    const auto login = LoginRequest::Decode(payload);
    if (!login) {
        client.Close(true);
        return;
    }
    // Told before the policy is applied, so the handler also sees logins that are then refused.
    if (handlers_.login) handlers_.login(client.Id(), *login);
    if (policy_.refuse) {
        LoginRefusal refusal;
        refusal.final = policy_.refuseFinal;
        refusal.reason = policy_.refuseReason;
        SendFrame(client, WireFrame::Kind::Refusal, refusal.Encode());
        // Queued behind the refusal, which has to go out before the connection ends.
        client.QueueClose(false);
        return;
    }
    const bool message = !policy_.message.empty();
    LoginAnswer answer;
    // Keeps the low 16 bits: a request type of 0x00010002 is answered as 2.
    answer.type = static_cast<WORD>(login->loginType);
    answer.serverId = policy_.serverId;
    answer.flags = policy_.kindFlags;
    answer.count = message ? -1 : 0;
    answer.text = message ? policy_.message : policy_.configText;
    std::string packet = answer.Encode();
    if (policy_.compress) packet = CompressAnswer(packet);
    // Comes last, so a set packet replaces even the compressed answer and is not compressed
    // itself.
    if (!policy_.packet.empty()) packet = policy_.packet;
    SendFrame(client, WireFrame::Kind::LoginAnswer, std::move(packet));
    // From here on the client's requests are answered and Send, Push and Notify reach it, even if
    // a fault dropped the answer.
    client.loggedIn = true;
}

void LoopbackServer::AnswerRequest(Client& client, std::string_view request) {
    if (!handlers_.request) return;
    // Each answer becomes a frame of its own, in the handler's order; an empty list sends nothing.
    for (std::string& answer : handlers_.request(client.Id(), request)) {
        SendFrame(client, WireFrame::Kind::Answer, std::move(answer));
    }
}

void LoopbackServer::SendFrame(Client& client, WireFrame::Kind kind, std::string payload) {
    const std::uint64_t now = NetClock::NowMs();
    FaultPlan fault;
    // A fault takes the whole frame over, so the normal path below is skipped.
    if (TakeFault(kind, fault)) {
        SendFaulty(client, fault, WireFrame::Encode(kind, payload), now);
        return;
    }
    // A large payload goes out as it is, after its header, uncopied.
    std::string header;
    WireFrame::AppendHeader(header, kind, payload.size());
    if (payload.size() <= kCopiedPayloadSize) {
        client.Queue(header + payload, now);
    } else {
        client.Queue(std::move(header), now);
        client.Queue(std::move(payload), now);
    }
    // Sends at once what the socket takes instead of waiting for the next round.
    client.Flush(now);
}

// Only queues: the loop's next flush sends the pieces as they come due.
void LoopbackServer::SendFaulty(Client& client, const FaultPlan& fault, std::string frame, std::uint64_t now) {
    switch (fault.kind) {
        case FaultPlan::Kind::Drop: break;
        case FaultPlan::Kind::Delay: client.Queue(std::move(frame), now + fault.delayMs); break;
        case FaultPlan::Kind::Slow: {
            // At least one byte, or the loop below would never advance.
            const std::size_t piece = std::max<std::size_t>(fault.pieceBytes, 1);
            for (std::size_t at = 0, i = 0; at < frame.size(); at += piece, ++i) {
                // A 10-byte frame with pieces of 4 and a delay of 100 goes out as 4, 4 and 2
                // bytes, due after 0, 100 and 200 ms.
                client.Queue(frame.substr(at, piece), now + i * fault.delayMs);
            }
            break;
        }
        case FaultPlan::Kind::Truncate:
        case FaultPlan::Kind::Reset:
            // Counts from the frame's start, header included; a size beyond the frame sends it
            // whole before the close.
            client.Queue(frame.substr(0, fault.pieceBytes), now);
            client.QueueClose(fault.kind == FaultPlan::Kind::Reset);
            break;
        case FaultPlan::Kind::Garble:
            // Flips all bits of the first byte; a frame is never empty, as its header leads it.
            frame[0] = static_cast<char>(frame[0] ^ 0xFF);
            client.Queue(std::move(frame), now);
            break;
        case FaultPlan::Kind::Oversize: {
            ByteWriter length;
            length.U32(static_cast<DWORD>(WireFrame::kMaxPayload + 1));
            // Overwrites the header's length at offset 4 with one more than the limit and leaves
            // the payload as it was.
            frame.replace(4, 4, length.Data());
            client.Queue(std::move(frame), now);
            break;
        }
    }
}

bool LoopbackServer::TakeFault(WireFrame::Kind kind, FaultPlan& fault) {
    auto it = std::find_if(faults_.begin(), faults_.end(), [kind](const FaultPlan& f) { return f.target == kind; });
    if (it == faults_.end()) return false;
    fault = *it;
    // Each fault is used once, in the order added: two for the same kind hit two successive
    // frames.
    faults_.erase(it);
    return true;
}

void LoopbackServer::ForEachLoggedIn(const std::function<void(Client&)>& action) {
    for (auto& client : clients_) {
        if (client->IsOpen() && client->loggedIn) action(*client);
    }
}

// The earliest of the tick and the clients' due times, with 0 for none: a tick at 5000 and a
// client at 4200 give 4200.
std::uint64_t LoopbackServer::NextDue() const {
    std::uint64_t next = tickIntervalMs_ != 0 && tick_ ? nextTick_ : 0;
    for (const auto& client : clients_) {
        const std::uint64_t due = client->NextDue();
        if (due != 0 && (next == 0 || due < next)) next = due;
    }
    return next;
}

void LoopbackServer::RunOnServerThread(const std::function<void()>& task) {
    // A handler or tick calling in is already on this thread; waiting for a queued task here would
    // block the only thread that could run it.
    if (std::this_thread::get_id() == serverThread_.load()) {
        task();
        return;
    }
    std::unique_lock lock(lock_);
    if (stopping_) return;
    tasks_.push_back(task);
    // Tasks run in the order posted, so a count is enough: once tasksRun_ is 2, tickets 1 and 2
    // return while 3 still waits.
    const std::uint64_t ticket = ++tasksPosted_;
    Wake(wake_);
    ran_.wait(lock, [&] { return tasksRun_ >= ticket || stopping_; });
}

}  // namespace plat
