/*
 * Reads the proxy that the user's Windows internet settings hold in the registry and turns it into
 * a type, address and port. ReadIEProxySettings takes the enable switch and the server text while
 * the key is open, then picks the entry for the wanted kind and splits it. Registry failures are
 * logged and end as FALSE, as does a proxy that is switched off. UseIEProxySettings separately
 * reads the program's own choice to use these settings.
 */
#include "foundation/ProxySettings.h"

#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "foundation/RunLog.h"
#include "foundation/TextSplit.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"

namespace {

constexpr const char* kInternetSettingsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

void LogProxyFailure(LPCTSTR description) {
    WriteErrorLine(kLogModuleFoundation, ".\\VeDoded", __LINE__, description);
}

// The value "ProxyEnable" of the open key; nullopt when it cannot be read.
std::optional<DWORD> ReadProxyEnable(HKEY key) {
    DWORD enable = 0;
    DWORD size = sizeof enable;
    if (RegQueryValueEx(key, "ProxyEnable", nullptr, nullptr, reinterpret_cast<LPBYTE>(&enable), &size) !=
        ERROR_SUCCESS) {
        LogProxyFailure("RegQueryValueEx regedit HKEY_CURRENT_USER - ProxyEnable error");
        return std::nullopt;
    }
    return enable;
}

// The text of "ProxyServer"; nullopt when it cannot be read.
std::optional<CString> ReadProxyServer(HKEY key) {
    DWORD size = 0;
    const LPCTSTR readError = "RegQueryValueEx regedit HKEY_CURRENT_USER - ProxyServer error";
    // The first query, without a buffer, only asks for the size; the second reads the text.
    if (RegQueryValueEx(key, "ProxyServer", nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) {
        LogProxyFailure(readError);
        return std::nullopt;
    }
    std::vector<char> text;
    try {
        // The extra zero ends the text even when the registry value was stored without a
        // terminator.
        text.assign(size + 1, '\0');
    } catch (const std::bad_alloc&) {
        LogProxyFailure("Memory malloc error");
        return std::nullopt;
    }
    if (RegQueryValueEx(key, "ProxyServer", nullptr, nullptr, reinterpret_cast<LPBYTE>(text.data()), &size) !=
        ERROR_SUCCESS) {
        LogProxyFailure(readError);
        return std::nullopt;
    }
    return CString(text.data());
}

// The entry of the kind among "kind=host:port" entries; a single entry
// serves every kind.
std::optional<CString> PickProxyEntry(const CString& server, WORD kind) {
    std::vector<CString> entries;
    // A setting without ";" is returned whatever the kind.
    if (SplitString(server, ";", entries) == 1) return entries[0];
    const LPCTSTR marker = kind == kProxyHttp ? "http" : "sockets";
    for (const CString& entry : entries) {
        if (!entry.IsEmpty() && entry.Find(marker) >= 0) return entry;
    }
    return std::nullopt;
}

BOOL FillProxyFromEntry(ProxySettings& proxy, CString entry, WORD kind) {
    // "http=host:8080" is cut to "host:8080" and gives address "host" and port 8080; an entry
    // without "=" is split as it stands.
    const int equals = entry.Find('=');
    if (equals >= 0) entry = entry.Mid(equals + 1);
    std::vector<CString> parts;
    // Checked before the first assignment, so a refused entry leaves proxy unchanged.
    if (SplitString(entry, ":", parts) != 2) return FALSE;
    proxy.type = kind;
    proxy.address = parts[0];
    proxy.port = static_cast<WORD>(std::atoi(parts[1]));
    return TRUE;
}

}  // namespace

BOOL UseIEProxySettings() {
    const CString file = GetAppPath(kPathSetting) + "Communication.ini";
    // A missing setting reads as 0, and only exactly 1 turns the use on.
    return IniReadInt("行情站点信息", "使用IE网络设置", 0, file) == 1;
}

BOOL ReadIEProxySettings(ProxySettings& proxy, WORD kind) {
    HKEY key{};
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kInternetSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        LogProxyFailure("open regedit HKEY_CURRENT_USER error");
        return FALSE;
    }
    const std::optional<DWORD> enable = ReadProxyEnable(key);
    // An unreadable switch counts as off.
    const bool enabled = enable && *enable != 0;
    std::optional<CString> server;
    // The text is not read for kProxyEither, because the calls below read it themselves.
    if (enabled && kind != kProxyEither) server = ReadProxyServer(key);
    RegCloseKey(key);
    if (!enabled) return FALSE;
    if (kind == kProxyEither) {
        // HTTP is tried first, and the socket kind only if that fails; each call opens the key
        // anew, this one's being closed already.
        return ReadIEProxySettings(proxy, kProxyHttp) || ReadIEProxySettings(proxy, kProxySocket);
    }
    if (!server) return FALSE;
    const std::optional<CString> entry = PickProxyEntry(*server, kind);
    return entry && FillProxyFromEntry(proxy, *entry, kind);
}
