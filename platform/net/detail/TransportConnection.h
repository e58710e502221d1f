#pragma once
// One connection of the transport: connect (through a proxy when the
// record asks), log in, then requests out and answers in, each report
// queued for the owner's thread. The socket is read, closed and timed on
// the I/O thread, except that a ready connection is read by its owner's
// thread while that thread waits for messages: an answer then wakes the
// owner directly instead of waking the I/O thread that wakes the owner.
// From the owner's first wait the I/O thread leaves reading to it, and
// takes it back when the owner stays away from its waits for a while.
// Both sides read under the I/O lock. Requests are written from the
// caller's thread under the write lock, the I/O thread writing what the
// socket did not take.
//
// Phases and what callers see:
//   resolving, connecting, tunnelling  connect status 1
//   logging in                         connect status 2
//   ready                              connected: requests accepted
//   closed                             nothing; no more reports
// A failure before ready reports kRefused, a failure when ready kLost
// (asking the owner to drop the connection); both close it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/FrameDecoder.h"
#include "platform/net/TcpSocket.h"
#include "platform/net/detail/EventQueue.h"
#include "platform/net/detail/ProxyHandshake.h"
#include "platform/net/detail/TransportRecord.h"
#include "platform/win/WaitSource.h"

namespace plat {
class ThreadQueue;
}  // namespace plat

namespace plat::detail {

class FramePayloadPool;
class HostResolver;
class IoLoop;

class TransportConnection : public std::enable_shared_from_this<TransportConnection>, public WaitSource {
public:
    struct Timeouts {
        // From the start until the login is sent (name, TCP, proxy).
        DWORD connectMs = 15000;
        // From the login until its answer.
        DWORD loginMs = 30000;
        // A liveness probe unanswered this long reports a dead connection.
        DWORD probeMs = 30000;
    };

    TransportConnection(DWORD handle, TransportRecord record, HWND sink, IoLoop& loop, Timeouts timeouts);
    ~TransportConnection();

    DWORD Handle() const { return handle_; }
    HWND Sink() const { return sink_; }

    // Any thread.
    bool IsReady() const { return phase_ == Phase::Ready; }
    // 1 or 2 while an attempt is under way, else 0.
    int ConnectStatus() const;
    // One request packet; false unless ready or when too much waits.
    bool Send(const void* data, std::size_t size);
    // Whether the connection is alive; sends a ping when none is out.
    bool Probe();
    // The owner is done with it: no more reports; closed on the I/O thread.
    void Detach();
    int LastError() const { return lastError_; }

    // The owner's thread: reports the start of the attempt.
    void Announce();
    // The sink's thread: delivers the reports up to the id to the owner.
    void DeliverUpTo(std::uint64_t id);

    // I/O thread.
    void Start(HostResolver& resolver);
    void OnSocket(std::uint32_t events);
    // Handles an expired deadline; the next deadline, 0 for none.
    std::uint64_t OnTime(std::uint64_t now);

    // The owner's thread, around its waits for messages once ready.
    int BeginWait() override;
    void EndWait(bool readable) override;

private:
    enum class Phase { Resolving, Connecting, Tunnelling, LoggingIn, Ready, Closed };

    void OnResolved(const std::optional<SocketAddress>& address);
    void OnConnected();
    // Has the owner's thread read the socket while it waits.
    void WatchFromOwnerThread();
    // While the owner's thread reads the socket: gives reading back to the
    // I/O thread once the owner stayed away long enough, else answers when
    // to look again; 0 while the I/O thread reads.
    std::uint64_t CheckOwnerReads(std::uint64_t now);
    void SendLogin();
    void OnReadable();
    bool Consume(const BYTE* data, std::size_t size);
    // Acts on what the decoder made of the bytes; false once closed.
    bool Decoded(FrameDecoder::Status status);
    bool Tunnel(const BYTE* data, std::size_t size);
    bool HandleFrame(FrameDecoder::Frame frame);
    bool AcceptLoginAnswer(const std::shared_ptr<FramePayload>& payload);
    bool AcceptRefusal(const FramePayload& payload);
    bool AcceptAnswer(const std::shared_ptr<FramePayload>& payload);
    bool AcceptNotice(const FramePayload& payload);
    void ReportArriving();
    // Reports the failure (kRefused or kLost) and closes; returns false.
    bool Fail(int error);
    void Close();

    void QueueFrame(WireFrame::Kind kind, std::string_view payload);
    void QueueBytes(std::string_view bytes);
    // Writes what waits, with the write lock held.
    void FlushLocked();
    void WatchLocked();

    void Report(std::unique_ptr<PendingEvent> event);
    std::unique_ptr<PendingEvent> NewEvent(DWORD code) const;

    const DWORD handle_;
    const TransportRecord record_;
    const HWND sink_;
    IoLoop& loop_;
    const Timeouts timeouts_;

    std::atomic<Phase> phase_{Phase::Resolving};
    std::atomic<bool> detached_{false};
    std::atomic<int> lastError_{0};
    // NetClock time of the ping out, 0 when none.
    std::atomic<std::uint64_t> pingSent_{0};
    EventQueue events_;

    // Guarded by ioLock_: held by the I/O thread whenever it acts on the
    // connection and by the owner's thread while it reads.
    std::mutex ioLock_;
    std::uint64_t deadline_ = 0;
    std::shared_ptr<FramePayloadPool> payloads_;
    FrameDecoder decoder_;
    std::optional<ProxyHandshake> proxy_;
    std::weak_ptr<ThreadQueue> ownerQueue_;

    // Guarded by writeLock_ (the socket is opened and closed under it).
    std::mutex writeLock_;
    TcpSocket socket_;
    std::string out_;
    std::size_t outSent_ = 0;
    std::uint32_t watched_ = 0;
    // The owner's thread reads the socket (the I/O thread does not watch
    // it for reading); whether it waits now, and since when it does not.
    bool ownerReads_ = false;
    bool ownerWaiting_ = false;
    std::uint64_t ownerLeftAt_ = 0;
};

}  // namespace plat::detail
