#pragma once
// Opens a tunnel to the server through a proxy: an HTTP CONNECT (with
// Basic authentication when a user is set) or SOCKS5 (user and password
// authentication when a user is set, the target by name). Pure protocol:
// the connection sends what TakeOutput gives and feeds what it receives.

#include <string>
#include <string_view>

#include "platform/net/ProxyRoute.h"

namespace plat::detail {

class ProxyHandshake {
public:
    enum class Step { Continue, Done, Failed };

    ProxyHandshake(const ProxyRoute& proxy, std::string targetHost, WORD targetPort);

    // Bytes to send now; the opening message at first.
    std::string TakeOutput();
    Step Feed(std::string_view bytes);
    // After Done: bytes of the server that came with the proxy's answer.
    std::string TakeLeftover();

private:
    enum class Phase { HttpAnswer, SocksGreeting, SocksAuth, SocksReplyHead, SocksReply };

    static std::string Base64(std::string_view text);
    void StartHttp();
    void StartSocks();
    Step HttpAnswer();
    Step SocksGreeting();
    Step SocksAuth();
    Step SocksReplyHead();
    Step SocksReply();
    void SendSocksConnect();
    // Drops the proxy's n-byte answer, keeping what follows it.
    Step Finish(std::size_t n);

    ProxyRoute proxy_;
    std::string targetHost_;
    WORD targetPort_;
    Phase phase_;
    std::string output_;
    std::string input_;
    std::size_t socksReplySize_ = 0;
};

}  // namespace plat::detail
