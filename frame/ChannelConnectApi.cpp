#include "frame/ChannelConnectApi.h"

#include "comm/CSiteSettingsBase.h"
#include "comm/CommConnection.h"
#include "comm/CommDataManager.h"
#include "comm/CommNotifySink.h"
#include "comm/ServerKinds.h"

namespace {

// Applying the connection's options. See ReconnectThroughSite.
constexpr DWORD kApplyOptions = 1;

void StartEveryTimer(BOOL on) { GetCommDataManager().StartTimers(on, CommDataManager::kEveryTimer, on); }

enum class SiteReconnect { OptionsRefused, Started, NoSiteRecord };

// With every timer stopped and the kinds' tables cleared: the options
// applied, then the sink connects the site's main kind. The timers run
// again when it started, or when the options were refused on a live
// connection.
SiteReconnect ReconnectThroughSite(CommNotifySink& sink, CommConnection& connection) {
    StartEveryTimer(FALSE);
    SetServerKindFlags(-1, 0);
    if (connection.SetOptions(kApplyOptions, HWND()) == 0) {
        if (connection.HasHandle()) StartEveryTimer(TRUE);
        return SiteReconnect::OptionsRefused;
    }
    if (GetSiteSettings().OpenSiteConfig(GetSiteConfig()) == 0) return SiteReconnect::NoSiteRecord;
    GetCommDataManager().SetShowStatusOnce(TRUE);
    sink.ReloadChannelServer(GetMainServerKind(), 1, TRUE);
    StartEveryTimer(TRUE);
    return SiteReconnect::Started;
}

}  // namespace

void ReconnectMainChannel(CommNotifySink& sink) {
    CommConnection* connection = GetCommDataManager().FindChannelConnection(1);
    if (connection == nullptr || ReconnectThroughSite(sink, *connection) != SiteReconnect::NoSiteRecord) return;
    DisconnectChannelSafely(connection);
    ConnectChannelNow(sink, FALSE, connection);
    StartEveryTimer(TRUE);
}

BOOL ConnectChannelNow(CommNotifySink& sink, BOOL useSite, CommConnection* connection) {
    if (connection == nullptr) return FALSE;
    if (connection->HasHandle()) return TRUE;
    if (useSite && ReconnectThroughSite(sink, *connection) == SiteReconnect::Started) return connection->HasHandle();
    if (connection->Connect() == 0) connection->SetHandle(0);
    return connection->HasHandle();
}

void DisconnectChannelSafely(CommConnection* connection) {
    if (connection != nullptr && connection->HasHandle()) connection->Disconnect();
}

void DisconnectAll() {
    StartEveryTimer(FALSE);
    GetCommDataManager().Reconnect(CommDataManager::kAllChannels, nullptr);
}
