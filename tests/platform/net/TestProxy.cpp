/*
 * Plays a proxy for the tests: HTTP, with tunnels and plain forwarding, SOCKS5, or one that
 * accepts and says nothing. Serve accepts clients on its own thread and gives each a worker, where
 * Handle lets OpenHttp or OpenSocks check the client and connect to the target, and Relay then
 * carries bytes both ways. The waits go through stop_, which the destructor raises before it joins
 * the threads. lock_ guards lastTarget_, which workers write and tests read.
 */
#include "tests/platform/net/TestProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace nettest {
namespace {

// Stops at the first character that is no digit, such as the padding, and drops the bits left
// over: "dTo=" gives 18 bits, so "u:" and two bits unused.
std::string DecodeBase64(std::string_view text) {
    static constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    DWORD bits = 0;
    int count = 0;
    for (char c : text) {
        const std::size_t digit = kDigits.find(c);
        if (digit == std::string_view::npos) break;
        // Old bits are never cleared, but at most the lowest 12 are still wanted, so it does no
        // harm that higher ones shift out.
        bits = (bits << 6) | static_cast<DWORD>(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// The name is matched with its case and includes the colon and what follows up to the value. A
// missing header gives an empty text, which holds no colon and so no credentials.
std::string HeaderValue(const std::string& head, std::string_view name) {
    const std::size_t at = head.find(name);
    if (at == std::string::npos) return {};
    const std::size_t start = at + name.size();
    return head.substr(start, head.find("\r\n", start) - start);
}

}  // namespace

TestProxy::TestProxy(Kind kind, std::string user, std::string password)
    : kind_(kind), user_(std::move(user)), password_(std::move(password)) {
    // Started in the body, when the members Serve and its workers use have been made.
    thread_ = std::thread([this] { Serve(); });
}

TestProxy::~TestProxy() {
    stop_.Raise();
    // Serve ends first: it alone adds to workers_, so the list can then be walked without a lock.
    thread_.join();
    for (auto& worker : workers_) worker.join();
}

std::string TestProxy::LastTarget() const {
    std::lock_guard guard(lock_);
    return lastTarget_;
}

void TestProxy::Serve() {
    while (stop_.WaitReady(listener_.Fd(), POLLIN)) {
        plat::TcpSocket client = listener_.Accept();
        if (!client.IsOpen()) continue;
        ++accepted_;
        // The accepted socket goes at the end of this turn, so the worker gets a descriptor of its
        // own, which Handle closes.
        const int fd = dup(client.Fd());
        workers_.emplace_back([this, fd] { Handle(fd); });
    }
}

void TestProxy::Handle(int client) {
    int target = -1;
    if (kind_ == Kind::Silent) {
        std::string ignored;
        // Asks for a megabyte, far more than a handshake sends, so the connection is held without
        // an answer.
        stop_.ReadExactly(client, ignored, 1 << 20);
    } else {
        target = kind_ == Kind::Http ? OpenHttp(client) : OpenSocks(client);
    }
    if (target >= 0) Relay(client, target);
    close(client);
}

int TestProxy::OpenHttp(int client) {
    std::string head;
    std::string byte;
    // Read byte by byte so that nothing after the blank line is taken: those bytes belong to the
    // target and are left for Relay.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 8192) {
        if (!stop_.ReadExactly(client, byte, 1)) return -1;
        head += byte;
    }
    const std::string credentials = DecodeBase64(HeaderValue(head, "Proxy-Authorization: Basic "));
    // The first colon divides the two, so a password may hold colons but a user may not.
    const std::size_t colon = credentials.find(':');
    const bool allowed = user_.empty() || (colon != std::string::npos &&
                                           Authorized(credentials.substr(0, colon), credentials.substr(colon + 1)));
    char host[128] = {};
    int port = 0;
    const bool tunnel = std::sscanf(head.c_str(), "CONNECT %127[^:]:%d ", host, &port) == 2;
    if (!allowed || (!tunnel && std::sscanf(head.c_str(), "%*s http://%127[^:/]:%d", host, &port) != 2)) {
        stop_.WriteAll(client, "HTTP/1.1 407 Proxy Authentication Required\r\n\r\n");
        return -1;
    }
    {
        // Noted before connecting, so a target that cannot be reached is reported too.
        std::lock_guard guard(lock_);
        lastTarget_ = std::string(tunnel ? "" : "forward ") + host + ":" + std::to_string(port);
    }
    const int target = ConnectTo(host, port);
    if (!tunnel) {
        // A request to forward: the target gets it as it came.
        if (target >= 0 && stop_.WriteAll(target, head)) return target;
        stop_.WriteAll(client, "HTTP/1.1 502 Bad Gateway\r\n\r\n");
        if (target >= 0) close(target);
        return -1;
    }
    stop_.WriteAll(client,
                   target >= 0 ? "HTTP/1.1 200 Connection established\r\n\r\n" : "HTTP/1.1 502 Bad Gateway\r\n\r\n");
    return target;
}

int TestProxy::OpenSocks(int client) {
    std::string bytes;
    // The client's greeting is a version, a count and that many methods. Counts go through BYTE,
    // as a char above 127 may be negative.
    if (!stop_.ReadExactly(client, bytes, 2) || !stop_.ReadExactly(client, bytes, static_cast<BYTE>(bytes[1]))) {
        return -1;
    }
    const char method = user_.empty() ? 0 : 2;
    if (bytes.find(method) == std::string::npos) {
        // The braces make a string of two bytes, 5 and 0xFF, which tells the client that no method
        // suits; parentheses would make five copies of the second.
        stop_.WriteAll(client, std::string{5, '\xFF'});
        return -1;
    }
    stop_.WriteAll(client, std::string{5, method});
    if (method == 2) {
        std::string user;
        std::string password;
        if (!stop_.ReadExactly(client, bytes, 2) || !stop_.ReadExactly(client, user, static_cast<BYTE>(bytes[1])) ||
            !stop_.ReadExactly(client, bytes, 1) ||
            !stop_.ReadExactly(client, password, static_cast<BYTE>(bytes[0]))) {
            return -1;
        }
        const bool allowed = Authorized(user, password);
        stop_.WriteAll(client, std::string{1, allowed ? '\0' : '\1'});
        if (!allowed) return -1;
    }
    std::string host;
    std::string port;
    if (!stop_.ReadExactly(client, bytes, 4) || !ReadSocksHost(client, bytes[3], host) ||
        !stop_.ReadExactly(client, port, 2)) {
        return -1;
    }
    // The port comes high byte first: 0x1F and 0x90 give 31 * 256 + 144 = 8080.
    const int portNumber = static_cast<BYTE>(port[0]) << 8 | static_cast<BYTE>(port[1]);
    {
        std::lock_guard guard(lock_);
        lastTarget_ = host + ":" + std::to_string(portNumber);
    }
    const int target = ConnectTo(host, portNumber);
    // Answered with a domain address, the longest form to parse.
    stop_.WriteAll(client, std::string{5, target >= 0 ? '\0' : '\5', 0, 3, 4, 'h', 'o', 's', 't', 0, 1});
    return target;
}

bool TestProxy::ReadSocksHost(int client, char type, std::string& host) const {
    std::string bytes;
    if (type == 3) {
        return stop_.ReadExactly(client, bytes, 1) && stop_.ReadExactly(client, host, static_cast<BYTE>(bytes[0]));
    }
    if (type != 1 || !stop_.ReadExactly(client, bytes, 4)) return false;
    host = std::to_string(static_cast<BYTE>(bytes[0])) + "." + std::to_string(static_cast<BYTE>(bytes[1])) + "." +
           std::to_string(static_cast<BYTE>(bytes[2])) + "." + std::to_string(static_cast<BYTE>(bytes[3]));
    return true;
}

bool TestProxy::Authorized(const std::string& user, const std::string& password) const {
    return user == user_ && password == password_;
}

// Takes only an IPv4 address in dotted form and looks up no names: "localhost" gives -1.
int TestProxy::ConnectTo(const std::string& host, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 ||
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Owns the target and closes it on each way out; the client is left to Handle. When either side
// ends, both directions end.
void TestProxy::Relay(int client, int target) {
    char buffer[16 * 1024];
    // The third entry wakes the poll, which has no timeout, when the proxy is to stop.
    pollfd polled[3] = {{client, POLLIN, 0}, {target, POLLIN, 0}, {stop_.Fd(), POLLIN, 0}};
    while (!stop_.Raised() && poll(polled, 3, -1) > 0 && !(polled[2].revents & POLLIN)) {
        for (int side = 0; side < 2; ++side) {
            // A hangup or an error is reported without being asked for; the recv below then tells
            // whether bytes are still to be passed on.
            if (!(polled[side].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t got = recv(polled[side].fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (got <= 0 || !stop_.WriteAll(polled[1 - side].fd, {buffer, static_cast<std::size_t>(got)})) {
                close(target);
                return;
            }
        }
    }
    close(target);
}

}  // namespace nettest
