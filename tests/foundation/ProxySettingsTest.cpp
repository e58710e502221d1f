/*
 * Checks how the browser's proxy settings are read from the registry and whether the program is
 * set to use them. SetProxyValues puts the two values in place, ReadIEProxySettings picks the
 * entry for the wanted kind, and the tests compare the address, port and kind it fills in. The run
 * log is read as well, since failed registry reads are reported there while a disabled proxy or an
 * unusable entry is not.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/ProxySettings.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"
#include "tests/foundation/FoundationFixtures.h"

namespace proxysettings_test {

constexpr const char* kKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// Creates the key if it is missing. A failed ASSERT leaves just this helper, not the calling test.
// A null server removes the value, so that one left by an earlier call cannot be found.
void SetProxyValues(DWORD enable, const char* server) {
    HKEY key{};
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, "ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enable), sizeof enable);
    if (server != nullptr) {
        // The length of a REG_SZ value counts the terminating zero.
        RegSetValueEx(key, "ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(server),
                      static_cast<DWORD>(std::strlen(server) + 1));
    } else {
        RegDeleteValue(key, "ProxyServer");
    }
    RegCloseKey(key);
}

std::string RunLogText() {
    return foundation_test::ReadProgramFile("C:\\JolenStar\\Setting\\runlog.dat");
}

}  // namespace proxysettings_test

using proxysettings_test::SetProxyValues;

TEST(ProxySettingsTest, EntriesByKind) {
    SetProxyValues(1, "proxy.local:8080");
    ProxySettings proxy;
    // An entry without a kind prefix serves the kind asked for, which is then reported as its
    // type.
    EXPECT_TRUE(ReadIEProxySettings(proxy, kProxySocket));
    EXPECT_EQ(proxy.address, "proxy.local");
    EXPECT_EQ(proxy.port, 8080);
    EXPECT_EQ(proxy.type, kProxySocket);

    SetProxyValues(1, "ftp=f.local:21;http=h.local:3128");
    proxy = ProxySettings();
    EXPECT_TRUE(ReadIEProxySettings(proxy, kProxyHttp));
    EXPECT_EQ(proxy.address, "h.local");
    EXPECT_EQ(proxy.port, 3128);
    EXPECT_EQ(proxy.type, kProxyHttp);
    // With prefixes the kind must match: neither the ftp nor the http entry will do for a socket
    // proxy. kProxyEither takes the http one and reports that kind.
    EXPECT_FALSE(ReadIEProxySettings(proxy, kProxySocket));
    EXPECT_TRUE(ReadIEProxySettings(proxy, kProxyEither));
    EXPECT_EQ(proxy.type, kProxyHttp);

    // The empty entries before and after the semicolons are skipped.
    SetProxyValues(1, ";sockets=s.local:1080;");
    EXPECT_TRUE(ReadIEProxySettings(proxy, kProxyEither));
    EXPECT_EQ(proxy.address, "s.local");
    EXPECT_EQ(proxy.port, 1080);
    EXPECT_EQ(proxy.type, kProxySocket);

    // A second colon makes the entry unusable. The result is false, with nothing logged.
    SetProxyValues(1, "h.local:80:1");
    EXPECT_FALSE(ReadIEProxySettings(proxy, kProxyHttp));
    EXPECT_EQ(proxysettings_test::RunLogText(), "<missing>");
}

TEST(ProxySettingsTest, DisabledOrMissingConfiguration) {
    ProxySettings proxy;
    // SetProxyValues has not run yet, so the key itself is missing and opening it is what fails.
    EXPECT_FALSE(ReadIEProxySettings(proxy, kProxyEither));
    EXPECT_NE(proxysettings_test::RunLogText().find("open regedit HKEY_CURRENT_USER error"), std::string::npos);

    SetProxyValues(0, "h.local:80");
    EXPECT_FALSE(ReadIEProxySettings(proxy, kProxyHttp));
    // The proxy is switched on but has no server. The log names ProxyServer and not ProxyEnable,
    // which was read without trouble both times.
    SetProxyValues(1, nullptr);
    EXPECT_FALSE(ReadIEProxySettings(proxy, kProxyHttp));
    const std::string log = proxysettings_test::RunLogText();
    EXPECT_NE(log.find("描述：RegQueryValueEx regedit HKEY_CURRENT_USER - ProxyServer error"), std::string::npos);
    EXPECT_EQ(log.find("ProxyEnable error"), std::string::npos);
    EXPECT_TRUE(proxy.address.IsEmpty());
}

TEST(ProxySettingsTest, UseOfTheBrowserSettings) {
    EXPECT_FALSE(UseIEProxySettings());
    foundation_test::WriteSettingFile("Communication.ini", "[行情站点信息]\r\n使用IE网络设置=1\r\n");
    EXPECT_TRUE(UseIEProxySettings());
    // The value 2 does not count as switched on; the setting is compared with 1 rather than tested
    // for being nonzero.
    foundation_test::WriteSettingFile("Communication.ini", "[行情站点信息]\r\n使用IE网络设置=2\r\n");
    EXPECT_FALSE(UseIEProxySettings());
}
