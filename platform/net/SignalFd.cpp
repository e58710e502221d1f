#include "platform/net/SignalFd.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace plat {

SignalFd::SignalFd() : fd_(eventfd(0, EFD_CLOEXEC)) {}

SignalFd::~SignalFd() { close(fd_); }

void SignalFd::Raise() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(fd_, &one, sizeof one);
}

bool SignalFd::Raised() const {
    pollfd polled{fd_, POLLIN, 0};
    return poll(&polled, 1, 0) > 0;
}

bool SignalFd::WaitReady(int fd, short events) const {
    pollfd polled[2] = {{fd, events, 0}, {fd_, POLLIN, 0}};
    while (poll(polled, 2, -1) < 0 && errno == EINTR) {
    }
    return (polled[1].revents & POLLIN) == 0;
}

bool SignalFd::ReadExactly(int fd, std::string& out, std::size_t n) const {
    out.assign(n, '\0');
    for (std::size_t at = 0; at < n;) {
        if (!WaitReady(fd, POLLIN)) return false;
        const ssize_t got = recv(fd, out.data() + at, n - at, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) return false;
        if (got > 0) at += static_cast<std::size_t>(got);
    }
    return true;
}

std::string SignalFd::ReadSome(int fd, std::size_t n) const {
    std::string out(n, '\0');
    for (;;) {
        if (!WaitReady(fd, POLLIN)) return {};
        const ssize_t got = recv(fd, out.data(), n, MSG_DONTWAIT);
        if (got > 0) {
            out.resize(static_cast<std::size_t>(got));
            return out;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) return {};
    }
}

bool SignalFd::WriteAll(int fd, std::string_view bytes) const {
    while (!bytes.empty()) {
        if (!WaitReady(fd, POLLOUT)) return false;
        const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (sent > 0) bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

}  // namespace plat
