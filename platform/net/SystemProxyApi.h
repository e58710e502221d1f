#pragma once
// The proxy of the system's Internet settings, which a library that opens
// its connections with the preconfigured access goes through: the values
// "ProxyEnable" and "ProxyServer" of the current user's registry key
// "Software\Microsoft\Windows\CurrentVersion\Internet Settings".

#include <string_view>

#include "platform/net/ProxyRoute.h"

namespace plat {

// "host:port" serves every address; "http=host:port;https=host:port;
// socks=host:port" gives the entry of the address's scheme, else the socks
// one. None when the proxy is off or the settings cannot be read.
ProxyRoute SystemProxyFor(std::string_view url);

}  // namespace plat
