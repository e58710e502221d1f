/*
 * Reads the proxy settings from the registry and picks the proxy for a URL. The stored text is
 * either one address or a list of kind=address entries split by semicolons. Whatever fails on the
 * way, from a missing key to an address without a port, ends in a route of kind None.
 */
#include "platform/net/SystemProxyApi.h"

#include <strings.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"

namespace plat {
namespace {

constexpr const char kInternetSettings[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// The proxy text when the proxy is switched on.
std::optional<std::string> EnabledProxyServer() {
    HKEY key{};
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kInternetSettings, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    DWORD enable = 0;
    DWORD size = sizeof enable;
    std::optional<std::string> server;
    // The second query passes no buffer and only fetches the text's length into size.
    if (RegQueryValueEx(key, "ProxyEnable", nullptr, nullptr, reinterpret_cast<LPBYTE>(&enable), &size) ==
            ERROR_SUCCESS &&
        enable != 0 && RegQueryValueEx(key, "ProxyServer", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        // The extra zero byte ends the text even if the stored value has no terminator.
        std::vector<char> text(size + 1, '\0');
        if (RegQueryValueEx(key, "ProxyServer", nullptr, nullptr, reinterpret_cast<LPBYTE>(text.data()), &size) ==
            ERROR_SUCCESS) {
            server = std::string(text.data());
        }
    }
    RegCloseKey(key);
    return server;
}

struct ProxyEntry {
    std::string_view address;  // "host:port"
    bool socks = false;
};

bool KindIs(std::string_view kind, std::string_view name) {
    // The sizes are compared first, so "http" does not match "https", and the bounded compare
    // suits views that have no terminator.
    return kind.size() == name.size() && strncasecmp(kind.data(), name.data(), name.size()) == 0;
}

// The entry that serves the scheme: a lone address, the scheme's own
// entry, else the socks entry.
ProxyEntry PickEntry(std::string_view server, std::string_view scheme) {
    // With "http=a:80;socks=b:1080", http gets a:80 and https falls back to b:1080 as a SOCKS
    // proxy. Without a socks entry the address stays empty, which SystemProxyFor takes as no
    // proxy.
    ProxyEntry socks{{}, true};
    while (!server.empty()) {
        const std::size_t end = server.find(';');
        const std::string_view entry = server.substr(0, end);
        server = end == std::string_view::npos ? std::string_view() : server.substr(end + 1);
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) return {entry, false};
        const std::string_view kind = entry.substr(0, equals);
        if (KindIs(kind, scheme)) return {entry.substr(equals + 1), false};
        if (KindIs(kind, "socks")) socks.address = entry.substr(equals + 1);
    }
    return socks;
}

}  // namespace

ProxyRoute SystemProxyFor(std::string_view url) {
    ProxyRoute proxy;
    const std::optional<std::string> server = EnabledProxyServer();
    if (!server) return proxy;
    const std::size_t schemeEnd = url.find("://");
    // A URL without "://" has an empty scheme, so a lone address or the socks entry can still
    // serve it.
    const ProxyEntry entry = PickEntry(*server, url.substr(0, schemeEnd == std::string_view::npos ? 0 : schemeEnd));
    // Split at the last colon: "proxy:8080" gives host "proxy" and port 8080.
    const std::size_t colon = entry.address.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return proxy;
    proxy.kind = entry.socks ? ProxyRoute::Kind::Socks5 : ProxyRoute::Kind::HttpConnect;
    proxy.host = std::string(entry.address.substr(0, colon));
    proxy.port = static_cast<WORD>(std::atoi(std::string(entry.address.substr(colon + 1)).c_str()));
    return proxy;
}

}  // namespace plat
