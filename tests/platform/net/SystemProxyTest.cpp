/*
 * Writes the current user's proxy settings to the registry and checks which route SystemProxyFor
 * picks for an address. The setting is either one host and port for every scheme or a list of
 * entries by scheme. What is written stays for the next case, so each case sets both values.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/net/SystemProxyApi.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"

namespace nettest {
namespace {

// A failed ASSERT_EQ leaves only this function, not the test that called it.
void SetInternetSettings(DWORD enable, const char* server) {
    HKEY key{};
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, "ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enable), sizeof enable);
    // The size counts the closing zero: "proxy:8080" has 10 characters and is stored as 11 bytes.
    RegSetValueEx(key, "ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(server),
                  static_cast<DWORD>(std::strlen(server) + 1));
    RegCloseKey(key);
}

TEST(SystemProxyTest, TheEntryOfTheAddressSchemeOrTheSocksEntryServes) {
    using Kind = plat::ProxyRoute::Kind;
    struct Case {
        DWORD enable;
        const char* server;
        const char* url;
        Kind kind;
        const char* host;
        WORD port;
    };
    // An entry for the address's own scheme goes before the socks one, which serves when there is
    // none: with only ftp and socks set, http goes to sock:1080. Text without a port gives no
    // route, and neither does a server that is not enabled.
    const Case cases[] = {
        {1, "proxy:8080", "https://h/", Kind::HttpConnect, "proxy", 8080},
        {1, "http=web:80;https=secure:443;socks=sock:1080", "https://h/", Kind::HttpConnect, "secure", 443},
        {1, "http=web:80;https=secure:443;socks=sock:1080", "http://h/", Kind::HttpConnect, "web", 80},
        {1, "ftp=files:21;socks=sock:1080", "http://h/", Kind::Socks5, "sock", 1080},
        {1, "ftp=files:21", "http://h/", Kind::None, "", 0},
        {1, "no port", "http://h/", Kind::None, "", 0},
        {0, "proxy:8080", "http://h/", Kind::None, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.server) + " " + c.url);
        SetInternetSettings(c.enable, c.server);
        const plat::ProxyRoute proxy = plat::SystemProxyFor(c.url);
        EXPECT_EQ(proxy.kind, c.kind);
        EXPECT_EQ(proxy.host, c.host);
        EXPECT_EQ(proxy.port, c.port);
    }
}

TEST(SystemProxyTest, NoSettingsMeanNoProxy) {
    EXPECT_EQ(plat::SystemProxyFor("http://h/").kind, plat::ProxyRoute::Kind::None);
}

}  // namespace
}  // namespace nettest
