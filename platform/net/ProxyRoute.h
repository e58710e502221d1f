#pragma once
// The proxy a connection or an HTTP request goes through, if any.

#include <string>

#include "platform/base/WinTypes.h"

namespace plat {

struct ProxyRoute {
    enum class Kind { None, HttpConnect, Socks5 };

    Kind kind = Kind::None;
    std::string host;
    WORD port = 0;
    // Empty user: no authentication.
    std::string user;
    std::string password;
};

}  // namespace plat
