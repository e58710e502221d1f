#pragma once
// An IPv4 or IPv6 address with its port, as the socket calls take it.

#include <sys/socket.h>

#include <optional>
#include <string>

#include "platform/base/WinTypes.h"

namespace plat {

struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;

    // A numeric IPv4 or IPv6 text, else empty.
    static std::optional<SocketAddress> FromNumeric(const std::string& host, WORD port);
};

}  // namespace plat
