/*
 * Wraps an eventfd that is polled together with a socket, so that raising it ends a wait on that
 * socket. ReadExactly, ReadSome and WriteAll go through WaitReady before each attempt and then use
 * calls that do not block. Nothing here reads the eventfd back, which is why it stays raised for
 * every waiter.
 */
#include "platform/net/SignalFd.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

#include "platform/net/NetClock.h"

namespace plat {

namespace {

// A held network clock moves only by Advance, which wakes no poll: a wait
// for a deadline looks at it again this soon.
constexpr std::uint64_t kHeldDeadlineSliceMs = 10;

// How long a poll may wait before the deadline is looked at again; -1
// without one.
int DeadlinePollTimeout(std::uint64_t deadlineMs, std::uint64_t now) {
    if (deadlineMs == 0) return -1;
    // The comparison keeps the unsigned difference from wrapping: a deadline of 1005 at 1000 waits
    // 5, at 1010 it waits 0.
    std::uint64_t wait = deadlineMs > now ? deadlineMs - now : 0;
    if (NetClock::IsHeld()) wait = std::min(wait, kHeldDeadlineSliceMs);
    // A wait too long for an int is cut short; WaitReady then simply polls again.
    return static_cast<int>(std::min<std::uint64_t>(wait, INT_MAX));
}

}  // namespace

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

bool SignalFd::WaitReady(int fd, short events, std::uint64_t deadlineMs) const {
    pollfd polled[2] = {{fd, events, 0}, {fd_, POLLIN, 0}};
    for (;;) {
        const std::uint64_t now = NetClock::NowMs();
        if (deadlineMs != 0 && now >= deadlineMs) return false;
        const int ready = poll(polled, 2, DeadlinePollTimeout(deadlineMs, now));
        // The signal wins when both are ready. A timeout or an interrupted poll goes round again,
        // where the deadline is checked.
        if (ready > 0 || (ready < 0 && errno != EINTR)) return (polled[1].revents & POLLIN) == 0;
    }
}

bool SignalFd::ReadExactly(int fd, std::string& out, std::size_t n) const {
    out.assign(n, '\0');
    for (std::size_t at = 0; at < n;) {
        if (!WaitReady(fd, POLLIN)) return false;
        // Readiness can be gone by the time of the call; a blocking recv would then no longer
        // notice the signal.
        const ssize_t got = recv(fd, out.data() + at, n - at, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) return false;
        if (got > 0) at += static_cast<std::size_t>(got);
    }
    return true;
}

std::string SignalFd::ReadSome(int fd, std::size_t n, std::uint64_t deadlineMs) const {
    std::string out(n, '\0');
    for (;;) {
        if (!WaitReady(fd, POLLIN, deadlineMs)) return {};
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
        // SendAvailable shortens bytes by what was sent and also returns true when the socket is
        // full, so the loop waits for room and carries on.
        if (!WaitReady(fd, POLLOUT) || !SendAvailable(fd, bytes)) return false;
    }
    return true;
}

bool SignalFd::SendAvailable(int fd, std::string_view& bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a closed peer an error result instead of a SIGPIPE, which would by
        // default end the process.
        const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno != EINTR) return errno == EAGAIN;
        if (sent > 0) bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

}  // namespace plat
