/*
 * Wraps one socket descriptor, which it owns and closes, and a buffer of bytes received but not
 * yet taken. Receive adds to the buffer and TakeLine cuts complete lines off its front; ReadLine
 * joins the two with a wait. Connect and Listen return an invalid socket on any failure, and the
 * half-made one is closed by its destructor.
 */
#include "platform/win/detail/LinkSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/sys/Clock.h"

namespace plat::detail {
namespace {

constexpr DWORD kCloseCheckMs = 10;

std::optional<sockaddr_un> SocketAddress(const std::filesystem::path& file) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& name = file.native();
    // The path must fit together with its terminating zero: sun_path has 108 bytes on Linux, so a
    // name of 107 is the longest accepted.
    if (name.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    return address;
}

ucred PeerCredentials(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // On failure the user id becomes -1, which matches no real user, so PeerIsSameUser answers
    // false.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) credentials = {0, static_cast<uid_t>(-1), 0};
    return credentials;
}

}  // namespace

LinkSocket& LinkSocket::operator=(LinkSocket&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = other.Release();
        pending_ = std::move(other.pending_);
    }
    return *this;
}

LinkSocket::~LinkSocket() {
    if (fd_ >= 0) close(fd_);
}

int LinkSocket::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

LinkSocket LinkSocket::Connect(const std::filesystem::path& file) {
    const auto address = SocketAddress(file);
    if (!address) return LinkSocket();
    LinkSocket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.Valid() || connect(socket.fd_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        return LinkSocket();
    }
    return socket;
}

LinkSocket LinkSocket::Listen(const std::filesystem::path& file) {
    const auto address = SocketAddress(file);
    if (!address) return LinkSocket();
    LinkSocket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.Valid() || bind(socket.fd_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        return LinkSocket();
    }
    // The folder is the user's alone already; the file says so too.
    chmod(file.c_str(), 0600);
    if (listen(socket.fd_, 8) != 0) return LinkSocket();
    return socket;
}

DWORD LinkSocket::PeerProcess() const { return static_cast<DWORD>(PeerCredentials(fd_).pid); }

bool LinkSocket::PeerIsSameUser() const { return PeerCredentials(fd_).uid == geteuid(); }

bool LinkSocket::SendLine(std::string_view line) const {
    std::string bytes(line);
    bytes += '\n';
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
        // process. A partial send goes on from where it stopped.
        const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> LinkSocket::ReadLine(int timeoutMs) {
    for (;;) {
        // Tried before waiting, as an earlier Receive may have brought several lines at once.
        if (auto line = TakeLine()) return line;
        if (Overflowed()) return std::nullopt;
        pollfd wait{fd_, POLLIN, 0};
        if (poll(&wait, 1, timeoutMs) <= 0 || !Receive()) return std::nullopt;
    }
}

bool LinkSocket::Receive() {
    char buffer[256];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    // Having nothing to read is no failure; only 0 bytes, the end of the stream, or another error
    // gives false.
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    pending_.append(buffer, static_cast<std::size_t>(n));
    return n > 0;
}

std::optional<std::string> LinkSocket::TakeLine() {
    const std::size_t end = pending_.find('\n');
    // A line of 512 bytes is taken; one of 513 stays in the buffer, where Overflowed finds it.
    if (end == std::string::npos || end > kMaxLine) return std::nullopt;
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return line;
}

bool LinkSocket::Overflowed() const {
    // Without a line feed, find gives the largest value and the buffer size decides. With 600
    // bytes and a line feed at 100 the result is 100, so a long buffer of short lines is no
    // overflow.
    return std::min(pending_.find('\n'), pending_.size()) > kMaxLine;
}

bool LinkSocket::WaitForClose(DWORD waitMs) const {
    const std::uint64_t start = Clock::Now();
    for (;;) {
        pollfd wait{fd_, POLLIN, 0};
        // Polls without waiting and sleeps on Clock instead, so that the limit runs on the
        // platform clock. With waitMs 0 the socket is still checked once.
        if (poll(&wait, 1, 0) > 0) {
            char buffer[256];
            if (recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
            continue;
        }
        if (Clock::Now() - start >= waitMs) return false;
        Clock::Sleep(kCloseCheckMs);
    }
}

}  // namespace plat::detail
