/*
 * Loads the web view settings from two stores, the application profile and the user's Internet
 * settings in the registry, and keeps one copy in memory. GetBrowserSettings fills the copy when
 * there is none and returns it by value, so callers hold no reference into the shared state.
 * SaveBrowserSettings writes both stores and then drops the copy through ForgetBrowserSettings,
 * which sends the next read back to them. One mutex guards the copy; the writes to the stores run
 * outside it.
 */
#include "info/BrowserSettings.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ApplicationProfile.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/ProjectLock.h"
#include "platform/sys/RegistryApi.h"

namespace {

constexpr char kBrowserSection[] = "浏览器设置";
constexpr char kHomePageKey[] = "主页";
constexpr char kTextSizeKey[] = "文字大小";
constexpr char kInternetSettings[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr char kProxyEnable[] = "ProxyEnable";
constexpr char kProxyServer[] = "ProxyServer";

// Sets only the fields whose values can be read; the others keep their defaults from
// ReadBrowserSettings.
void LoadProxy(BrowserSettings& settings) {
    HKEY key{};
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kInternetSettings, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    DWORD enable = 0;
    DWORD size = sizeof enable;
    if (RegQueryValueEx(key, kProxyEnable, nullptr, nullptr, reinterpret_cast<LPBYTE>(&enable), &size) == ERROR_SUCCESS) {
        settings.proxyOn = enable != 0;
    }
    // Without a buffer the query only reports the value's length in size; the second call fetches
    // the text. The extra zero byte ends it even when the stored value has no terminator.
    if (RegQueryValueEx(key, kProxyServer, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        std::vector<char> text(size + 1, '\0');
        if (RegQueryValueEx(key, kProxyServer, nullptr, nullptr, reinterpret_cast<LPBYTE>(text.data()), &size) ==
            ERROR_SUCCESS) {
            settings.proxyServer = text.data();
        }
    }
    RegCloseKey(key);
}

bool SaveProxy(const BrowserSettings& settings) {
    HKEY key{};
    if (RegCreateKeyEx(HKEY_CURRENT_USER, kInternetSettings, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    const DWORD enable = settings.proxyOn ? 1 : 0;
    const std::string server(settings.proxyServer.GetString(), settings.proxyServer.GetLength());
    // The server is not written when the switch could not be. A REG_SZ length counts the
    // terminating zero, hence size() + 1: "a:80" is stored as 5 bytes.
    const bool stored =
        RegSetValueEx(key, kProxyEnable, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enable), sizeof enable) ==
            ERROR_SUCCESS &&
        RegSetValueEx(key, kProxyServer, 0, REG_SZ, reinterpret_cast<const BYTE*>(server.c_str()),
                      static_cast<DWORD>(server.size() + 1)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return stored;
}

BrowserSettings ReadBrowserSettings() {
    BrowserSettings settings;
    if (const plat::AppProfile* profile = GetApplicationProfile()) {
        settings.homePage = profile->GetProfileString(kBrowserSection, kHomePageKey, "");
        const int size = static_cast<int>(profile->GetProfileInt(kBrowserSection, kTextSizeKey, BrowserSettings::kMiddleText));
        // A stored size of 7 fails the test and leaves the default 2.
        if (size >= BrowserSettings::kSmallestText && size <= BrowserSettings::kLargestText) settings.textSize = size;
    }
    LoadProxy(settings);
    return settings;
}

// The settings as last read; none until the next read.
struct KeptBrowserSettings {
    plat::Mutex lock;
    std::optional<BrowserSettings> settings;
};

KeptBrowserSettings& KeptSettings() {
    static KeptBrowserSettings kept;
    return kept;
}

}  // namespace

BrowserSettings GetBrowserSettings() {
    KeptBrowserSettings& kept = KeptSettings();
    // Held during the read of the stores as well, so callers arriving together wait for one read
    // instead of each making their own.
    const std::lock_guard guard(kept.lock);
    if (!kept.settings) kept.settings = ReadBrowserSettings();
    return *kept.settings;
}

void ForgetBrowserSettings() {
    KeptBrowserSettings& kept = KeptSettings();
    const std::lock_guard guard(kept.lock);
    kept.settings.reset();
}

BOOL SaveBrowserSettings(const BrowserSettings& settings) {
    const plat::AppProfile* profile = GetApplicationProfile();
    // A failed home page write skips the text size, but the proxy is still saved below.
    const bool profiled = profile && profile->WriteProfileString(kBrowserSection, kHomePageKey, settings.homePage) &&
                          profile->WriteProfileInt(kBrowserSection, kTextSizeKey, settings.textSize);
    const bool proxied = SaveProxy(settings);
    // Done even after a failure, since one store may have taken its new values. It has to follow
    // the writes: dropped earlier, the copy could be filled again with the old values by another
    // thread.
    ForgetBrowserSettings();
    return profiled && proxied ? TRUE : FALSE;
}
