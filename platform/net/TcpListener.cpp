#include "platform/net/TcpListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace plat {

TcpListener::TcpListener(WORD port)
    : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
    const int on = 1;
    setsockopt(socket_.Fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    if (bind(socket_.Fd(), reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(socket_.Fd(), 64) != 0 ||
        getsockname(socket_.Fd(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        socket_.Close();
        return;
    }
    port_ = ntohs(address.sin_port);
}

TcpSocket TcpListener::Accept() const {
    TcpSocket accepted(accept4(socket_.Fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    // Frames go out as they are queued, a header apart from its payload.
    const int on = 1;
    if (accepted.IsOpen()) setsockopt(accepted.Fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return accepted;
}

}  // namespace plat
