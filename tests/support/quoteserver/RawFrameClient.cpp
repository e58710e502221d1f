/*
 * Speaks the frame protocol over a blocking socket. Every read goes through Next, which uses up
 * the bytes left in received_ before it polls for more; LogIn and NextOfType only pick from the
 * frames it returns. received_, used_ and the decoder carry over between calls, because one read
 * may bring several frames or part of one.
 */
#include "tests/support/quoteserver/RawFrameClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "comm/PacketTypes.h"
#include "platform/net/LoginRequest.h"
#include "platform/net/NetClock.h"

namespace testsupport {
namespace {

constexpr std::size_t kReadSize = 64 * 1024;

}  // namespace

RawFrameClient::RawFrameClient(WORD port) : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const int on = 1;
    // Sends small frames at once instead of letting TCP hold them back to merge them.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

RawFrameClient::~RawFrameClient() { close(fd_); }

bool RawFrameClient::Send(plat::WireFrame::Kind kind, std::string_view payload) const {
    const std::string frame = plat::WireFrame::Encode(kind, payload);
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE and by
    // default end the process. A partial send counts as failure; the rest is not retried.
    return ::send(fd_, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
}

std::string RawFrameClient::LogIn(DWORD timeoutMs) {
    plat::LoginRequest login;
    login.loginType = kPacketLoginQuotes;
    login.user = "guest";
    if (!Send(plat::WireFrame::Kind::Login, login.Encode())) return {};
    // Looks at one frame only: if another kind comes first, it is consumed and the result is
    // empty.
    const std::optional<Frame> frame = Next(timeoutMs);
    return frame && frame->first == plat::WireFrame::Kind::LoginAnswer ? frame->second : std::string();
}

std::optional<std::string> RawFrameClient::NextOfType(WORD type, DWORD timeoutMs) {
    // The timeout applies to each frame, not to the whole search: with 200 ms and other frames
    // coming every 150 ms, the search goes on. Frames passed over are lost to later calls.
    for (std::optional<Frame> frame = Next(timeoutMs); frame; frame = Next(timeoutMs)) {
        WORD frameType = 0;
        if (frame->first != plat::WireFrame::Kind::Answer || frame->second.size() < sizeof frameType) continue;
        std::memcpy(&frameType, frame->second.data(), sizeof frameType);
        if (frameType == type) return std::move(frame->second);
    }
    return std::nullopt;
}

std::optional<RawFrameClient::Frame> RawFrameClient::Next(DWORD timeoutMs) {
    const std::uint64_t end = plat::NetClock::NowMs() + timeoutMs;
    for (;;) {
        // If one read brought frames of 30 and 20 bytes, the first call returns with used_ at 30
        // and the next decodes the second frame without touching the socket.
        while (used_ < received_.size()) {
            std::size_t used = 0;
            const auto status =
                decoder_.Feed(reinterpret_cast<const BYTE*>(received_.data()) + used_, received_.size() - used_, used);
            used_ += used;
            if (status == plat::FrameDecoder::Status::Malformed) return std::nullopt;
            if (status == plat::FrameDecoder::Status::Frame) {
                auto frame = decoder_.TakeFrame();
                return Frame(frame.kind, std::string(frame.payload->View()));
            }
        }
        const std::uint64_t now = plat::NetClock::NowMs();
        pollfd polled{fd_, POLLIN, 0};
        // The deadline is compared first because the subtraction is unsigned and would wrap once
        // now has passed end.
        if (now >= end || poll(&polled, 1, static_cast<int>(end - now)) <= 0) return std::nullopt;
        received_.resize(kReadSize);
        const ssize_t n = recv(fd_, received_.data(), received_.size(), 0);
        if (n <= 0) return std::nullopt;
        received_.resize(static_cast<std::size_t>(n));
        used_ = 0;
    }
}

}  // namespace testsupport
