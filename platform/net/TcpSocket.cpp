/*
 * Wraps one socket descriptor, which is closed exactly once: moves leave -1 behind, and Close does
 * nothing on -1. Connect only starts a connection; once the socket turns writable, PendingError
 * tells how it ended. Send and Receive return at once and may handle fewer bytes than asked.
 */
#include "platform/net/TcpSocket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace plat {

TcpSocket::TcpSocket(int fd) : fd_(fd) {}

TcpSocket::~TcpSocket() { Close(); }

TcpSocket::TcpSocket(TcpSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
    // Without this test a self-move would close the descriptor it is meant to keep.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

TcpSocket TcpSocket::Connect(const SocketAddress& address, int& error) {
    TcpSocket socket(::socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.IsOpen()) {
        error = errno;
        return socket;
    }
    // Requests are small and answered at once: no batching delay.
    const int on = 1;
    setsockopt(socket.fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // EINPROGRESS is the normal answer of a non-blocking connect, not a failure.
    if (::connect(socket.fd_, reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0 &&
        errno != EINPROGRESS) {
        // Saved before Close, which may change errno. On success error is left untouched, so
        // callers go by IsOpen().
        error = errno;
        socket.Close();
    }
    return socket;
}

int TcpSocket::PendingError() const {
    int error = 0;
    socklen_t length = sizeof error;
    // Reading SO_ERROR also clears it, so a second call would report 0.
    if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
}

ssize_t TcpSocket::Send(const void* data, std::size_t size) const {
    return ::send(fd_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
}

ssize_t TcpSocket::Receive(void* data, std::size_t size) const { return ::recv(fd_, data, size, MSG_DONTWAIT); }

void TcpSocket::Close() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

void TcpSocket::Abort() {
    if (fd_ < 0) return;
    // Linger switched on with a time of 0 makes close drop unsent data and send a reset.
    const linger reset{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    Close();
}

}  // namespace plat
