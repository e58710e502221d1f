/*
 * Listens on the loopback address and hands out waiting connections as TcpSocket objects. The
 * constructor either gets through bind, listen and the port lookup or leaves the listener closed
 * with port 0. Accept does not block, and falls back on RefuseWaiting and the descriptor in spare_
 * when descriptors have run out.
 */
#include "platform/net/TcpListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace plat {
namespace {

int OpenSpare() { return open("/dev/null", O_RDONLY | O_CLOEXEC); }

}  // namespace

TcpListener::TcpListener(WORD port)
    : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)), spare_(OpenSpare()) {
    const int on = 1;
    // Has to precede bind: it lets a restarted listener take a port whose old connections are
    // still in TIME_WAIT.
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
    // Read back through getsockname, since for port 0 the system picked the number.
    port_ = ntohs(address.sin_port);
}

TcpListener::~TcpListener() {
    if (spare_ >= 0) close(spare_);
}

TcpSocket TcpListener::Accept() {
    TcpSocket accepted(accept4(socket_.Fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!accepted.IsOpen()) {
        if (errno == EMFILE || errno == ENFILE) RefuseWaiting();
        return accepted;
    }
    // Frames go out as they are queued, a header apart from its payload.
    const int on = 1;
    setsockopt(accepted.Fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return accepted;
}

void TcpListener::RefuseWaiting() {
    // Closing the spare frees the one slot accept4 needs; the slot is taken again once the refused
    // connection is closed.
    if (spare_ >= 0) close(spare_);
    const int refused = accept4(socket_.Fd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (refused >= 0) close(refused);
    spare_ = OpenSpare();
}

}  // namespace plat
