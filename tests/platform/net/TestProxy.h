#pragma once
// A proxy on the loopback address for the network tests: HTTP (CONNECT
// tunnels, and plain requests forwarded to the host they name) or SOCKS5,
// optionally demanding a user and password, relaying to the target it is
// asked for; or a silent one that accepts and never answers.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/SignalFd.h"
#include "platform/net/TcpListener.h"

namespace nettest {

class TestProxy {
public:
    enum class Kind { Http, Socks5, Silent };

    explicit TestProxy(Kind kind, std::string user = {}, std::string password = {});
    ~TestProxy();
    TestProxy(const TestProxy&) = delete;
    TestProxy& operator=(const TestProxy&) = delete;

    WORD Port() const { return listener_.Port(); }
    // "host:port" of the last tunnel asked for; "forward host:port" for a
    // forwarded request.
    std::string LastTarget() const;
    // How many connections it took.
    int Accepted() const { return accepted_; }

private:
    void Serve();
    void Handle(int client);
    // The target socket once the client's request is accepted, else -1.
    int OpenHttp(int client);
    int OpenSocks(int client);
    // The target of a SOCKS5 request by name (type 3) or IPv4 address (1).
    bool ReadSocksHost(int client, char type, std::string& host) const;
    bool Authorized(const std::string& user, const std::string& password) const;
    static int ConnectTo(const std::string& host, int port);
    void Relay(int client, int target);

    Kind kind_;
    std::string user_;
    std::string password_;
    plat::TcpListener listener_;
    plat::SignalFd stop_;
    std::atomic<int> accepted_{0};
    mutable std::mutex lock_;
    std::string lastTarget_;
    std::vector<std::thread> workers_;
    std::thread thread_;
};

}  // namespace nettest
