/*
 * Tries to connect to a loopback address and reports the server gone only on an explicit refusal.
 * The refusal may come from the connect call itself or, once poll reports the socket, as its
 * pending error; a timeout or another error counts as not gone.
 */
#include "platform/net/LoopbackProbeApi.h"

#include <netinet/in.h>
#include <poll.h>

#include <cerrno>
#include <optional>

#include "platform/net/SocketAddress.h"
#include "platform/net/TcpSocket.h"

namespace plat {
namespace {

// A loopback connection is refused at once; this only bounds a busy one.
constexpr int kProbeWaitMs = 500;
constexpr std::uint32_t kLoopbackNet = 0x7F000000;
constexpr std::uint32_t kLoopbackMask = 0xFF000000;

bool IsLoopback(const SocketAddress& address) {
    if (address.storage.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address.storage);
        return (ntohl(v4.sin_addr.s_addr) & kLoopbackMask) == kLoopbackNet;
    }
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address.storage);
    return IN6_IS_ADDR_LOOPBACK(&v6.sin6_addr);
}

}  // namespace

bool IsLoopbackServerGone(const std::string& host, WORD port) {
    const std::optional<SocketAddress> address = SocketAddress::FromNumeric(host, port);
    if (port == 0 || !address || !IsLoopback(*address)) return false;
    int error = 0;
    const TcpSocket socket = TcpSocket::Connect(*address, error);
    if (!socket.IsOpen()) return error == ECONNREFUSED;
    pollfd connecting{socket.Fd(), POLLOUT, 0};
    // A result of 0 means no answer in time, a negative one that poll failed.
    if (poll(&connecting, 1, kProbeWaitMs) != 1) return false;
    return socket.PendingError() == ECONNREFUSED;
}

}  // namespace plat
