#include "server/TerminalSite.h"

#include "comm/CSiteSettingsBase.h"
#include "comm/FixedText.h"
#include "comm/ServerKinds.h"
#include "platform/sys/ProfileApi.h"

namespace {

constexpr char kLoopbackHost[] = "127.0.0.1";
constexpr char kProxyKey[] = "Socket/Http/Https_UseProxy";

// The site record of the file, or a new one.
SiteConfig SiteRecord(CSiteSettingsBase& settings) {
    SiteConfig config;
    settings.OpenSiteConfig(config);
    return config;
}

}  // namespace

bool TerminalSite::PointAt(WORD port) {
    CSiteSettingsBase& settings = GetSiteSettings();
    ServerRecord server;
    CopyFixedText(server.name, sizeof server.name, kServerName);
    CopyFixedText(server.host, sizeof server.host, kLoopbackHost);
    server.port = port;
    SiteConfig config = SiteRecord(settings);
    CopyFixedText(config.currentServer[kServerKindQuotes - 1], SiteConfig::kNameWidth, kServerName);
    config.connectAutomatically = 1;
    if (config.mainKindBytes[0] == 0) config.mainKindBytes[0] = 1;
    return settings.WriteServerRecord(kServerName, server) && settings.WriteSiteConfig(config) &&
           settings.WriteString(kQuoteSiteSection, kProxyKey, "0");
}

bool TerminalSite::Release() {
    CSiteSettingsBase& settings = GetSiteSettings();
    // The stopped server is no longer offered: a window that connects by
    // itself (the data download) finds no server rather than a dead one.
    return settings.StopConnectingTo(kServerKindQuotes, kServerName) &&
           WritePrivateProfileString(kServerName, nullptr, nullptr, settings.GetIniPath());
}
