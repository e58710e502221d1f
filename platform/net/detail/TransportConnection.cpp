/*
 * Carries one connection from name lookup through connect, an optional proxy tunnel and login to
 * the exchange of requests and answers. Received bytes pass from OnReadable through the proxy
 * handshake or the frame decoder to HandleFrame, whose reports are queued and posted to the sink;
 * DeliverUpTo then hands them to the owner's window. Once logged in, the owner's thread may read
 * the socket itself during its waits, and the I/O thread takes over when it stays away. ioLock_
 * guards reading and closing, writeLock_ the socket's output and watch state; where both are held,
 * ioLock_ is taken first.
 */
#include "platform/net/detail/TransportConnection.h"

#include <sys/epoll.h>

#include <cerrno>
#include <utility>

#include "platform/base/ByteReader.h"
#include "platform/net/LoginRefusal.h"
#include "platform/net/LoginRequest.h"
#include "platform/net/NetClock.h"
#include "platform/net/ServerNotice.h"
#include "platform/net/detail/EventDelivery.h"
#include "platform/net/detail/FramePayloadPool.h"
#include "platform/net/detail/HostResolver.h"
#include "platform/net/detail/IoLoop.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"

namespace plat::detail {
namespace {

constexpr std::size_t kReadBufferSize = 64 * 1024;
// Reads per readiness report, so one busy connection cannot starve others.
constexpr int kReadsPerTurn = 16;
// Payload space from which bytes are read straight into the payload.
constexpr std::size_t kDirectReadMin = 16 * 1024;
// Requests waiting beyond this are refused: the server does not read.
constexpr std::size_t kMaxBacklog = 64u << 20;
// Sent bytes are cut from the front of the output once they reach this many; cutting after each
// partial send would move the whole rest each time.
constexpr std::size_t kCompactAt = 1u << 20;
// How long the owner's thread may stay away from its waits before the I/O
// thread reads its socket again (so answers and pongs are not left unread
// while the thread is busy).
constexpr std::uint64_t kOwnerAwayMs = 20;
// An answer packet holds at least its type.
constexpr std::size_t kMinAnswerSize = 2;
constexpr WORD kCompressedAnswerType = 0x8001;

UINT CommDataMessage() {
    // The owner recognises the message by registering the same text, which yields the same number.
    static const UINT message = RegisterWindowMessage("ZEL Comm Data");
    return message;
}

// The login handler reads the text (or the compressed stream) by the
// lengths inside the packet: only a packet that holds them is delivered.
bool IsWholeLoginAnswer(const FramePayload& payload) {
    // In the compressed form the stream's length is at offset 4 and the stream begins at 12, so a
    // length of 100 needs a packet of at least 112 bytes. In the plain form the text's length is
    // at 20 and the text begins at 24; a length of 0 or less means no text.
    ByteReader reader(payload.Data(), payload.Size());
    if (reader.U16() == kCompressedAnswerType) {
        reader.Seek(4);
        const LONG packed = reader.I32();
        reader.Skip(4);
        return reader.Ok() && packed > 0 && reader.Has(static_cast<std::size_t>(packed));
    }
    reader.Seek(20);
    const LONG text = reader.I32();
    return reader.Ok() && (text <= 0 || reader.Has(static_cast<std::size_t>(text)));
}

}  // namespace

TransportConnection::TransportConnection(DWORD handle, TransportRecord record, HWND sink, IoLoop& loop,
                                         Timeouts timeouts)
    : handle_(handle),
      record_(std::move(record)),
      sink_(sink),
      loop_(loop),
      timeouts_(timeouts),
      payloads_(std::make_shared<FramePayloadPool>()),
      decoder_(payloads_) {}

TransportConnection::~TransportConnection() = default;

// Both a ready and a closed connection give 0, so this alone does not tell whether an attempt
// succeeded.
int TransportConnection::ConnectStatus() const {
    switch (phase_.load()) {
        case Phase::Resolving:
        case Phase::Connecting:
        case Phase::Tunnelling: return 1;
        case Phase::LoggingIn: return 2;
        default: return 0;
    }
}

bool TransportConnection::Send(const void* data, std::size_t size) {
    if (data == nullptr || size == 0 || size > WireFrame::kMaxPayload) return false;
    std::lock_guard guard(writeLock_);
    // The backlog is measured before the new packet is added, so one packet may carry it past the
    // limit.
    if (phase_ != Phase::Ready || detached_ || out_.size() - outSent_ > kMaxBacklog) return false;
    // Header and data are appended under one hold of the lock, so packets from several threads do
    // not mix. True means the packet was queued, not that it has been sent.
    WireFrame::AppendHeader(out_, WireFrame::Kind::Request, size);
    out_.append(static_cast<const char*>(data), size);
    FlushLocked();
    return true;
}

bool TransportConnection::Probe() {
    if (phase_ != Phase::Ready || detached_) return false;
    const std::uint64_t now = NetClock::NowMs();
    std::uint64_t sent = 0;
    // Zero in pingSent_ means no ping is open. If one is, the exchange fails and loads its time
    // into sent: with probeMs at 3000 and a ping sent at 1000, a probe at 3500 answers true and
    // one at 4100 false, until a frame arrives and clears it.
    if (pingSent_.compare_exchange_strong(sent, now)) {
        QueueFrame(WireFrame::Kind::Ping, {});
        return true;
    }
    return now - sent <= timeouts_.probeMs;
}

void TransportConnection::Detach() {
    if (detached_.exchange(true)) return;
    events_.Clear();
    // The close is left to the I/O thread because Detach can be reached from Report while ioLock_
    // is held. The task's strong reference keeps the connection alive until its socket is closed.
    loop_.Run([self = shared_from_this()] {
        std::lock_guard io(self->ioLock_);
        self->Close();
    });
}

void TransportConnection::Announce() { Report(NewEvent(CommEvent::kConnecting)); }

void TransportConnection::DeliverUpTo(std::uint64_t id) {
    // Checked again before each event, since the owner may disconnect while it handles the one
    // before.
    while (!detached_) {
        auto event = events_.TakeUpTo(id);
        if (!event) return;
        CommEvent record;
        event->Fill(handle_, record);
        if (!IsWindow(record_.owner)) {
            Detach();
            return;
        }
        // SendMessage returns after the owner has handled the message, so the local record and the
        // event behind it last long enough.
        SendMessage(record_.owner, CommDataMessage(), 0, reinterpret_cast<LPARAM>(&record));
    }
}

void TransportConnection::Start(HostResolver& resolver) {
    std::lock_guard io(ioLock_);
    if (detached_) return;
    // One deadline covers lookup, connect and tunnel; SendLogin replaces it with the login's own.
    deadline_ = NetClock::NowMs() + timeouts_.connectMs;
    const bool viaProxy = record_.proxy.kind != ProxyRoute::Kind::None;
    const std::string& host = viaProxy ? record_.proxy.host : record_.host;
    const WORD port = viaProxy ? record_.proxy.port : record_.port;
    if (host.empty() || port == 0) {
        Fail(EDESTADDRREQ);
        return;
    }
    // The weak pointer lets the connection go away during the lookup. The answer is passed to the
    // I/O thread, whichever thread the resolver calls from.
    resolver.Resolve(host, port, [weak = weak_from_this(), &loop = loop_](std::optional<SocketAddress> address) {
        loop.Run([weak, address] {
            if (auto self = weak.lock()) {
                std::lock_guard io(self->ioLock_);
                self->OnResolved(address);
            }
        });
    });
}

void TransportConnection::OnResolved(const std::optional<SocketAddress>& address) {
    // A lookup that ends after the deadline or a disconnect finds the connection closed and must
    // not open a socket.
    if (phase_ != Phase::Resolving) return;
    if (!address) {
        Fail(EHOSTUNREACH);
        return;
    }
    int error = 0;
    TcpSocket socket = TcpSocket::Connect(*address, error);
    if (!socket.IsOpen()) {
        Fail(error);
        return;
    }
    std::lock_guard guard(writeLock_);
    socket_ = std::move(socket);
    phase_ = Phase::Connecting;
    // The end of a connect shows as writability. watched_ has to match what epoll was given, as
    // WatchLocked skips a change that seems to be in place.
    watched_ = EPOLLOUT;
    loop_.Watch(socket_.Fd(), handle_, watched_);
}

void TransportConnection::OnSocket(std::uint32_t events) {
    std::lock_guard io(ioLock_);
    if (phase_ == Phase::Closed) return;
    if (phase_ == Phase::Connecting) {
        // The socket becomes ready whether the connect worked or not; the pending error tells
        // which.
        const int error = socket_.PendingError();
        if (error != 0) {
            Fail(error);
        } else {
            OnConnected();
        }
        return;
    }
    // Hang-ups and errors are read like data: the read first yields what is left, then the end or
    // the error that Fail reports.
    if (events & (EPOLLIN | EPOLLHUP | EPOLLERR)) OnReadable();
    // Reading may have closed the connection, so the phase is tested again.
    if (phase_ != Phase::Closed && (events & EPOLLOUT)) {
        std::lock_guard guard(writeLock_);
        FlushLocked();
    }
}

std::uint64_t TransportConnection::OnTime(std::uint64_t now) {
    std::lock_guard io(ioLock_);
    if (deadline_ != 0 && now >= deadline_) {
        Fail(ETIMEDOUT);
        return 0;
    }
    const std::uint64_t check = CheckOwnerReads(now);
    // The earlier of the two that is not 0: a deadline of 5000 with a check at 1020 gives 1020,
    // and with no check 5000.
    return deadline_ == 0 || (check != 0 && check < deadline_) ? check : deadline_;
}

// Gives the owner's thread the socket to wait on, or -1 when there is nothing to read from. The
// first wait takes read events away from the I/O thread, so that one arrival does not wake both.
int TransportConnection::BeginWait() {
    std::lock_guard guard(writeLock_);
    if (phase_ != Phase::Ready || detached_ || !socket_.IsOpen()) return -1;
    ownerWaiting_ = true;
    if (!std::exchange(ownerReads_, true)) {
        WatchLocked();
        // The loop may sleep without a deadline: have it start checking.
        loop_.Run([] {});
    }
    return socket_.Fd();
}

void TransportConnection::EndWait(bool readable) {
    if (readable) {
        std::lock_guard io(ioLock_);
        // The I/O thread may have closed the connection between the wake-up and this lock.
        if (phase_ == Phase::Ready) OnReadable();
    }
    // The socket stays the owner's: its thread is usually back waiting
    // before the next answer comes.
    std::lock_guard guard(writeLock_);
    ownerWaiting_ = false;
    ownerLeftAt_ = NetClock::NowMs();
}

std::uint64_t TransportConnection::CheckOwnerReads(std::uint64_t now) {
    std::lock_guard guard(writeLock_);
    if (!ownerReads_) return 0;
    // If the owner left its wait at 1000, a check at 1010 asks for another at 1020, and that one
    // gives reading back to the I/O thread. While the owner waits, the check just moves on by the
    // same interval.
    if (!ownerWaiting_ && now >= ownerLeftAt_ + kOwnerAwayMs) {
        ownerReads_ = false;
        WatchLocked();
        return 0;
    }
    return (ownerWaiting_ ? now : ownerLeftAt_) + kOwnerAwayMs;
}

void TransportConnection::WatchFromOwnerThread() {
    auto queue = ThreadQueue::Find(GetWindowThreadProcessId(sink_, nullptr));
    // Without a queue for that thread the I/O thread simply goes on reading.
    if (!queue) return;
    queue->AddWaitSource(std::weak_ptr<WaitSource>(shared_from_this()));
    ownerQueue_ = queue;
}

void TransportConnection::OnConnected() {
    if (record_.proxy.kind == ProxyRoute::Kind::None) {
        SendLogin();
        return;
    }
    phase_ = Phase::Tunnelling;
    // The socket leads to the proxy, so the handshake gets the real host and port. While proxy_ is
    // set, Consume sends all input to Tunnel.
    proxy_.emplace(record_.proxy, record_.host, record_.port);
    QueueBytes(proxy_->TakeOutput());
}

void TransportConnection::SendLogin() {
    phase_ = Phase::LoggingIn;
    deadline_ = NetClock::NowMs() + timeouts_.loginMs;
    LoginRequest login;
    login.loginType = record_.loginType;
    login.loginFlag = record_.loginFlag;
    login.user = record_.user;
    login.password = record_.password;
    login.pendingData = record_.pendingData;
    QueueFrame(WireFrame::Kind::Login, login.Encode());
}

void TransportConnection::OnReadable() {
    BYTE buffer[kReadBufferSize];
    for (int read = 0; read < kReadsPerTurn; ++read) {
        const auto& pending = decoder_.Pending();
        // A large payload is filled in place, which saves a copy: with 40,000 bytes missing the
        // read goes straight in, while with 10,000 missing it uses the buffer, which can also take
        // the frames that follow. Proxy answers are not frames and always use the buffer.
        const bool direct = !proxy_ && pending && pending->Room() >= kDirectReadMin;
        const std::size_t room = direct ? pending->Room() : sizeof buffer;
        const ssize_t n = socket_.Receive(direct ? pending->WriteArea() : buffer, room);
        if (n > 0) {
            const bool open = direct ? Decoded(decoder_.CommitDirect(static_cast<std::size_t>(n)))
                                     : Consume(buffer, static_cast<std::size_t>(n));
            if (!open) return;
            // An answer that one read did not complete is a long one.
            ReportArriving();
            // A read that did not fill its room took all there was; what
            // comes later is reported ready again.
            if (static_cast<std::size_t>(n) < room) return;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // A read of 0 is the peer's orderly end and sets no errno, so it gets a code of its own.
        Fail(n == 0 ? ECONNRESET : errno);
        return;
    }
}

bool TransportConnection::Consume(const BYTE* data, std::size_t size) {
    if (proxy_) return Tunnel(data, size);
    // One read may hold several frames, or only part of one; used tells how far the decoder got.
    while (size > 0) {
        std::size_t used = 0;
        const auto status = decoder_.Feed(data, size, used);
        data += used;
        size -= used;
        if (!Decoded(status)) return false;
    }
    return true;
}

// False, here and in the methods it calls, means the connection has been closed; the caller must
// stop, since Close has replaced the decoder.
bool TransportConnection::Decoded(FrameDecoder::Status status) {
    switch (status) {
        case FrameDecoder::Status::NeedMore: return true;
        case FrameDecoder::Status::Frame: return HandleFrame(decoder_.TakeFrame());
        case FrameDecoder::Status::Malformed: break;
    }
    return Fail(EPROTO);
}

bool TransportConnection::Tunnel(const BYTE* data, std::size_t size) {
    const auto step = proxy_->Feed({reinterpret_cast<const char*>(data), size});
    // Sent before the step is judged, because a step that continues often has the next message
    // ready.
    QueueBytes(proxy_->TakeOutput());
    if (step == ProxyHandshake::Step::Failed) return Fail(ECONNREFUSED);
    if (step == ProxyHandshake::Step::Continue) return true;
    const std::string leftover = proxy_->TakeLeftover();
    // Must be gone before Consume below, which would otherwise pass the server's first bytes back
    // to the handshake.
    proxy_.reset();
    SendLogin();
    return Consume(reinterpret_cast<const BYTE*>(leftover.data()), leftover.size());
}

bool TransportConnection::HandleFrame(FrameDecoder::Frame frame) {
    // Anything the server sends shows it alive.
    pingSent_ = 0;
    switch (frame.kind) {
        case WireFrame::Kind::LoginAnswer: return AcceptLoginAnswer(frame.payload);
        case WireFrame::Kind::Refusal: return AcceptRefusal(*frame.payload);
        case WireFrame::Kind::Answer: return AcceptAnswer(frame.payload);
        case WireFrame::Kind::Notice: return AcceptNotice(*frame.payload);
        case WireFrame::Kind::Pong: return true;
        // Kinds that only the client sends, such as a login or a ping, break the protocol here.
        default: return Fail(EPROTO);
    }
}

bool TransportConnection::AcceptLoginAnswer(const std::shared_ptr<FramePayload>& payload) {
    // The phase test also turns away a second login answer.
    if (phase_ != Phase::LoggingIn || !IsWholeLoginAnswer(*payload)) return Fail(EPROTO);
    // Ready is set before the report, so the owner can send its first request while handling the
    // login answer. From here on no deadline runs.
    phase_ = Phase::Ready;
    deadline_ = 0;
    WatchFromOwnerThread();
    auto event = NewEvent(CommEvent::kLoginAnswer);
    event->loginType = record_.EventLoginType();
    event->payload = payload;
    Report(std::move(event));
    return true;
}

bool TransportConnection::AcceptRefusal(const FramePayload& payload) {
    auto refusal = LoginRefusal::Decode(payload.View());
    if (phase_ != Phase::LoggingIn || !refusal) return Fail(EPROTO);
    auto event = NewEvent(CommEvent::kRefused);
    event->flag = refusal->final;
    // The reason moves into the event, which outlives the Close below.
    event->text = std::move(refusal->reason);
    // Closed first, so the owner never sees an attempt under way after it.
    Close();
    Report(std::move(event));
    return false;
}

bool TransportConnection::AcceptAnswer(const std::shared_ptr<FramePayload>& payload) {
    // The owner reads the type from the first bytes, so a shorter answer is not passed on.
    if (phase_ != Phase::Ready || payload->Size() < kMinAnswerSize) return Fail(EPROTO);
    auto event = NewEvent(CommEvent::kAnswerData);
    event->payload = payload;
    Report(std::move(event));
    return true;
}

bool TransportConnection::AcceptNotice(const FramePayload& payload) {
    auto notice = ServerNotice::Decode(payload.View());
    if (!notice) return Fail(EPROTO);
    // Notices are taken in any phase; those not meant for the owner are read and dropped.
    if (notice->IsForwarded()) {
        auto event = NewEvent(notice->eventCode);
        event->text = std::move(notice->text);
        Report(std::move(event));
    }
    return true;
}

void TransportConnection::ReportArriving() {
    const auto& pending = decoder_.Pending();
    // Only answers have progress reports, and only once the type has arrived for the owner to
    // read.
    if (phase_ != Phase::Ready || !pending || decoder_.PendingKind() != WireFrame::Kind::Answer ||
        pending->Received() < kMinAnswerSize) {
        return;
    }
    auto event = NewEvent(CommEvent::kAnswerData);
    // The payload is shared with the decoder, which goes on filling it, so the count told at
    // delivery may be higher than now.
    event->payload = pending;
    event->arriving = true;
    event->arrivedBytes = pending->Received();
    Report(std::move(event));
}

// Expects ioLock_ to be held. Only the first failure is reported, as later ones find the phase
// Closed. It always answers false, so callers can return it directly.
bool TransportConnection::Fail(int error) {
    if (phase_ == Phase::Closed) return false;
    lastError_ = error;
    // Read before Close changes the phase, because it decides between a lost connection and a
    // failed attempt.
    const bool wasReady = phase_ == Phase::Ready;
    auto event = NewEvent(wasReady ? CommEvent::kLost : CommEvent::kRefused);
    // A lost connection asks the owner to drop it; a failed attempt is no
    // final refusal, so the owner tries again.
    event->flag = wasReady;
    Close();
    Report(std::move(event));
    return false;
}

void TransportConnection::Close() {
    deadline_ = 0;
    // A new decoder drops a frame that was only partly received.
    decoder_ = FrameDecoder(payloads_);
    payloads_->Close();
    proxy_.reset();
    // Done before writeLock_ is taken, which BeginWait and EndWait need too.
    if (auto queue = std::exchange(ownerQueue_, {}).lock()) queue->RemoveWaitSource(this);
    std::lock_guard guard(writeLock_);
    phase_ = Phase::Closed;
    // Unwatched while the descriptor is still open: once closed, its number may belong to another
    // socket. After an earlier Close the socket is not open and this is skipped.
    if (socket_.IsOpen()) loop_.Unwatch(socket_.Fd());
    socket_.Close();
    // Swapping with an empty string frees the memory, which clear would keep.
    std::string().swap(out_);
    outSent_ = 0;
}

void TransportConnection::QueueFrame(WireFrame::Kind kind, std::string_view payload) {
    std::lock_guard guard(writeLock_);
    if (!socket_.IsOpen()) return;
    WireFrame::Append(out_, kind, payload);
    FlushLocked();
}

void TransportConnection::QueueBytes(std::string_view bytes) {
    std::lock_guard guard(writeLock_);
    // The proxy handshake often has nothing to send, and that is not an error.
    if (!socket_.IsOpen() || bytes.empty()) return;
    out_ += bytes;
    FlushLocked();
}

// Expects writeLock_ to be held. Sends until the output is empty or the socket is full; the rest
// stays queued and WatchLocked asks for a write event that brings the next flush.
void TransportConnection::FlushLocked() {
    while (outSent_ < out_.size()) {
        const ssize_t n = socket_.Send(out_.data() + outSent_, out_.size() - outSent_);
        if (n > 0) {
            outSent_ += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // Failing closes under this lock: leave it to the I/O thread.
            const int error = errno;
            loop_.Run([weak = weak_from_this(), error] {
                if (auto self = weak.lock()) {
                    std::lock_guard io(self->ioLock_);
                    self->Fail(error);
                }
            });
        }
        break;
    }
    if (outSent_ == out_.size()) {
        // Emptied as soon as all is sent, since WatchLocked takes an empty buffer as the sign that
        // no write event is needed.
        out_.clear();
        outSent_ = 0;
    } else if (outSent_ >= kCompactAt) {
        // With 3 MiB queued and 1.5 MiB sent, the sent half is cut and the offset starts again at
        // 0.
        out_.erase(0, outSent_);
        outSent_ = 0;
    }
    WatchLocked();
}

void TransportConnection::WatchLocked() {
    // While connecting, the write event stands for the outcome of the connect and must stay as it
    // is.
    if (!socket_.IsOpen() || phase_ == Phase::Connecting) return;
    // Write events are asked for only while bytes wait, because a socket with room would otherwise
    // wake the loop again and again.
    const std::uint32_t wanted = (ownerReads_ ? 0u : static_cast<std::uint32_t>(EPOLLIN)) |
                                 (out_.empty() ? 0u : static_cast<std::uint32_t>(EPOLLOUT));
    if (wanted == watched_) return;
    watched_ = wanted;
    loop_.Rewatch(socket_.Fd(), handle_, wanted);
}

void TransportConnection::Report(std::unique_ptr<PendingEvent> event) {
    if (detached_) return;
    if (!IsWindow(record_.owner)) {
        Detach();
        return;
    }
    const std::uint64_t id = events_.Push(std::move(event));
    // An id of 0 needs no message. If posting fails the owner can no longer be reached, so the
    // connection is given up.
    if (id != 0 && !EventDelivery::Post(sink_, handle_, id)) Detach();
}

std::unique_ptr<PendingEvent> TransportConnection::NewEvent(DWORD code) const {
    auto event = std::make_unique<PendingEvent>();
    event->code = code;
    // The type as requested; a login answer overwrites it with the record's event type.
    event->loginType = record_.loginType;
    return event;
}

}  // namespace plat::detail
