#include "frame/ChannelConnectApi.h"

#include "comm/CSiteSettingsBase.h"
#include "comm/CommConnection.h"
#include "comm/CommDataManager.h"
#include "comm/CommNotifySink.h"
#include "comm/ServerKinds.h"
#include "foundation/CPublicData.h"
#include "frame/ChildFrameApi.h"

namespace {

// Applying the connection's options. See ReconnectThroughSite.
constexpr DWORD kApplyOptions = 1;

void StartEveryTimer(BOOL on) { GetCommDataManager().StartTimers(on, CommDataManager::kEveryTimer, on); }

enum class SiteReconnect { OptionsRefused, Started, NoSiteRecord };

// With every timer stopped and the kinds' tables cleared: the options
// applied, a changed page style applied when a step is given (the sink
// becomes that of the frame the style left open), then the sink connects
// the site's main kind. The timers run again when it started, or when the
// options were refused on a live connection.
SiteReconnect ReconnectThroughSite(CommNotifySink*& sink, CommConnection& connection,
                                   const PageStyleStep& applyPageStyle) {
    StartEveryTimer(FALSE);
    SetServerKindFlags(-1, 0);
    if (connection.SetOptions(kApplyOptions, HWND()) == 0) {
        if (connection.HasHandle()) StartEveryTimer(TRUE);
        return SiteReconnect::OptionsRefused;
    }
    if (applyPageStyle && GetPublicData()->LoadCurrentStyle()) {
        if (CommNotifySink* left = applyPageStyle()) sink = left;
    }
    if (GetSiteSettings().OpenSiteConfig(GetSiteConfig()) == 0) return SiteReconnect::NoSiteRecord;
    GetCommDataManager().SetShowStatusOnce(TRUE);
    sink->ReloadChannelServer(GetMainServerKind(), 1, TRUE);
    StartEveryTimer(TRUE);
    return SiteReconnect::Started;
}

}  // namespace

void ReconnectMainChannel(CommNotifySink& sink, const PageStyleStep& applyPageStyle) {
    CommConnection* connection = GetCommDataManager().FindChannelConnection(1);
    CommNotifySink* connecting = &sink;
    if (connection == nullptr ||
        ReconnectThroughSite(connecting, *connection, applyPageStyle) != SiteReconnect::NoSiteRecord) {
        return;
    }
    DisconnectChannelSafely(connection);
    ConnectChannelNow(*connecting, FALSE, connection);
    StartEveryTimer(TRUE);
}

BOOL ConnectChannelNow(CommNotifySink& sink, BOOL useSite, CommConnection* connection) {
    if (connection == nullptr) return FALSE;
    if (connection->HasHandle()) return TRUE;
    CommNotifySink* connecting = &sink;
    if (useSite && ReconnectThroughSite(connecting, *connection, {}) == SiteReconnect::Started) {
        return connection->HasHandle();
    }
    if (connection->Connect() == 0) {
        connection->SetHandle(0);
        UpdateTrayCommIcon(-1.0F);
    }
    return connection->HasHandle();
}

void DisconnectChannelSafely(CommConnection* connection) {
    if (connection != nullptr && connection->HasHandle()) connection->Disconnect();
}

void DisconnectAll() {
    StartEveryTimer(FALSE);
    GetCommDataManager().Reconnect(CommDataManager::kAllChannels, nullptr);
}
