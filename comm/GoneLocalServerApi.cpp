/*
 * Goes through the server kinds of the site, probes the loopback server each one names and
 * releases the kind when that server is gone. Without a site configuration it does nothing.
 */
#include "comm/GoneLocalServerApi.h"

#include <set>
#include <string>

#include "comm/CSiteSettingsBase.h"
#include "comm/FixedText.h"
#include "comm/ServerRecord.h"
#include "comm/SiteConfig.h"
#include "foundation/RunLog.h"
#include "platform/net/LoopbackProbeApi.h"

namespace {

constexpr char kGoneServerText[] = "本机服务器%s(%s:%u)已关闭,不再自动连接,程序离线运行";

}  // namespace

CString ForgetGoneLocalServers() {
    CSiteSettingsBase& settings = GetSiteSettings();
    SiteConfig site;
    if (settings.OpenSiteConfig(site) == 0) return CString();
    std::set<std::string> released;
    CString told;
    for (int kind = 1; kind <= SiteConfig::kKinds; ++kind) {
        const CString name = GetChannelServerName(site, kind);
        ServerRecord server;
        if (name.IsEmpty() || !settings.ReadServerRecord(name, server, kind)) continue;
        const std::string host(FixedTextView(server.host, sizeof server.host));
        if (!plat::IsLoopbackServerGone(host, server.port)) continue;
        settings.StopConnectingTo(kind, name);
        // One server can serve several kinds: each kind is released above, but the name is logged
        // once. With several gone servers the caller gets the last line only.
        if (!released.insert(name.str()).second) continue;
        CString line;
        line.Format(kGoneServerText, name.GetString(), host.c_str(), static_cast<unsigned>(server.port));
        WriteRunLog(line);
        told = line;
    }
    return told;
}
