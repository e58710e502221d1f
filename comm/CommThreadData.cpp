/*
 * Keeps one server channel connected, driven by a window timer. TimerProc checks that the channel
 * still exists, and Tick then waits, probes the connection, or picks a server and connects.
 * countdown_ is measured in ticks and spaces out the attempts. A server is put into the
 * connection's record before ConnectAfter starts the attempt. Results reach the status table
 * through PublishStatus, which does nothing for a private manager.
 */
#include "comm/CommThreadData.h"

#include <mutex>
#include <unordered_set>

#include "comm/CSiteSettingsBase.h"
#include "comm/CommDataManager.h"
#include "comm/FixedText.h"
#include "comm/ServerKinds.h"
#include "foundation/RunLog.h"
#include "platform/win/TimerApi.h"
#include "platform/win/WindowApi.h"

namespace {

constexpr WORD kBaseConnectFlags = 8;
constexpr char kTimerLogSource[] = ".\\CommDataManager";
constexpr char kTimerFailure[] = "CommThreadData::TimerProc->这里出错了";

// The channels alive, so a tick for a channel that is gone is ignored.
// Download dialogs make and drop channels on threads of their own.
std::mutex& LiveChannelsLock() {
    static std::mutex lock;
    return lock;
}

std::unordered_set<const CommThreadData*>& LiveChannels() {
    static std::unordered_set<const CommThreadData*> channels;
    return channels;
}

bool IsLiveChannel(const CommThreadData* channel) {
    const std::lock_guard lock(LiveChannelsLock());
    return LiveChannels().count(channel) != 0;
}

}  // namespace

CommThreadData::CommThreadData(WORD channel, HWND owner, DWORD loginType, WORD parentChannel,
                               const ServerAddress* address, CommDataManager* manager)
    : owner_(owner), channel_(channel), loginType_(loginType), parentChannel_(parentChannel), manager_(manager) {
    {
        // Registered before the timer can start, so that the first tick already finds the channel.
        const std::lock_guard lock(LiveChannelsLock());
        LiveChannels().insert(this);
    }
    if (owner_ && loginType_ != 0) CreateConnection(owner_, loginType_, address, manager_);
    if (!manager_->IsOffMainThread() && manager_->StartsTimersAtOnce()) EnableTimer(TRUE);
}

CommThreadData::~CommThreadData() {
    // This body runs before the members are destroyed, so ticks can no longer find the channel by
    // the time its connection goes.
    if (timerId_ != 0) KillTimer(owner_, timerId_);
    const std::lock_guard lock(LiveChannelsLock());
    LiveChannels().erase(this);
}

int CommThreadData::Stop() {
    if (timerId_ != 0) KillTimer(owner_, timerId_);
    timerId_ = 0;
    return 0;
}

BOOL CommThreadData::CreateConnection(HWND owner, DWORD loginType, const ServerAddress* address,
                                      CommDataManager* manager) {
    if (connection_) return TRUE;
    if (!owner) return FALSE;
    auto connection = std::make_unique<CommConnection>();
    ServerRecord& record = connection->Record();
    record.ownerWindow = owner.value;
    record.connectFlags = kBaseConnectFlags;
    record.saveAfterLogin = 0;
    record.port = 0;
    record.loginType = loginType;
    // Off the main thread the connection is kept bare: no CommInit, no server loaded, and the
    // address is not applied. Its handle arrives later with the login answer in OnCommNotify.
    if (manager->IsOffMainThread()) {
        connection_ = std::move(connection);
        return TRUE;
    }
    // On failure the local pointer destroys the connection, and the channel stays without one.
    if (connection->CommInit(GetCommunicationIniName()) == 0) return FALSE;
    connection_ = std::move(connection);
    // record still refers to the same object after the move, because only the pointer's ownership
    // changed.
    const BOOL loaded = GetSiteSettings().LoadChannelServer(record, channel_);
    // Applied after the load so that the given address wins over the configured one. The result
    // still tells whether the load worked.
    if (address != nullptr) ApplyAddressToRecord(record, *address);
    return loaded;
}

UINT_PTR CommThreadData::EnableTimer(BOOL on) {
    // The old timer goes first, so a repeated start begins a fresh one-second period.
    if (timerId_ != 0) KillTimer(owner_, timerId_);
    timerId_ = 0;
    if (on && !manager_->IsOffMainThread()) {
        timerId_ = SetTimer(owner_, reinterpret_cast<UINT_PTR>(this), kTickMs, &CommThreadData::TimerProc);
    }
    PublishStatus(connection_ && connection_->HasHandle() && connection_->IsConnected() ? 1 : 0);
    return timerId_;
}

BOOL CommThreadData::IsProgramWide() const { return manager_ == &GetCommDataManager(); }

void CommThreadData::TimerProc(HWND hwnd, UINT, UINT_PTR eventId, DWORD) {
    auto* channel = reinterpret_cast<CommThreadData*>(eventId);
    // The id is looked up as a bare address before it is followed, because a timer message already
    // queued can arrive after KillTimer.
    if (!IsWindow(hwnd) || !IsLiveChannel(channel)) return;
    try {
        channel->Tick();
    } catch (...) {
        WriteErrorLine(kLogModuleFoundation, kTimerLogSource, __LINE__, kTimerFailure);
    }
}

BOOL CommThreadData::TakeAnnounce() {
    const BOOL announced = announce_;
    announce_ = FALSE;
    return announced;
}

void CommThreadData::ConnectAfter(signed char countdown) {
    // With a countdown of 3 the next three ticks only count down, and the fourth looks at the
    // connection. The connection must exist.
    countdown_ = countdown;
    connection_->Connect();
}

void CommThreadData::UseServer(const ServerRecord& server, bool remember) {
    const CString name(FixedTextView(server.name, sizeof server.name));
    if (remember) currentServer_ = name;
    MergeServerRecord(connection_->Record(), &server, &GetSiteConfig());
    GetSiteSettings().SaveChannelServer(name, channel_);
}

void CommThreadData::ForgetLogin() {
    firstTickDone_ = FALSE;
    kindFlags_ = 0;
}

void CommThreadData::DropConnection() {
    ForgetLogin();
    connection_->Disconnect();
    PublishStatus(0);
}

void CommThreadData::PublishStatus(LONG connected) const {
    if (IsProgramWide()) SetServerKindStatus(channel_, connected);
}

bool CommThreadData::WaitsForParent() const {
    if (parentChannel_ == kNoParent) return false;
    // The parent is looked up in the program's manager. If it does not exist there, the channel
    // does not wait.
    CommConnection* parent = GetCommDataManager().FindChannelConnection(parentChannel_);
    return parent != nullptr && !parent->IsConnected();
}

void CommThreadData::Tick() {
    if (WaitsForParent()) return;
    if (!connection_) return;
    const ServerRecord& record = connection_->Record();
    if (record.port == 0 || record.host[0] == '\0') return;
    if (countdown_ > 0) {
        --countdown_;
        return;
    }
    const LONG status = connection_->GetConnectStatus(0);
    if (status == 1 || status == 2) return;
    if (connection_->HasHandle() && connection_->IsConnected()) {
        // After a good probe ten ticks count down and the eleventh probes again. A failed send
        // resets the countdown and falls through, so a new server is chosen in this same tick.
        countdown_ = kRotationWait;
        if (connection_->Send(nullptr, -1) != 0) {
            PublishStatus(1);
            return;
        }
        countdown_ = 0;
        connection_->Disconnect();
    }
    PublishStatus(0);
    if (!firstTickDone_ && GetSiteConfig().connectAutomatically) {
        firstTickDone_ = TRUE;
        // If the configured server cannot be loaded, no attempt starts and the countdown stays 0,
        // so the next tick goes on to Rotate.
        if (ConnectFirstChoice()) ConnectAfter(kChosenServerWait);
        return;
    }
    Rotate();
}

BOOL CommThreadData::ConnectFirstChoice() {
    if (GetRandomStart(GetSiteConfig(), channel_) != 0) {
        ServerRecord server;
        if (GetSiteSettings().PickRandomServer(server, channel_)) UseServer(server, false);
        // TRUE even when no server was picked; the attempt then uses the one already in the
        // record.
        return TRUE;
    }
    return GetSiteSettings().LoadChannelServer(connection_->Record(), channel_);
}

void CommThreadData::Rotate() {
    // An empty name means nothing has been remembered yet, so rotation starts from the configured
    // server.
    if (currentServer_.IsEmpty()) currentServer_ = GetChannelServerName(GetSiteConfig(), channel_);
    ServerRecord server;
    if (GetSiteSettings().PickNextServer(currentServer_, server, channel_)) UseServer(server, true);
    // Runs even when no next server was found, which retries the current one.
    ConnectAfter(kRotationWait);
    showProgress_ = FALSE;
}

void ApplyAddressToRecord(ServerRecord& record, const ServerAddress& address) {
    // sizeof gives the room in these fields only while they are arrays; turned into pointers, they
    // would yield the pointer's size.
    CopyFixedText(record.loginUser, sizeof record.loginUser, FixedTextView(address.user, sizeof address.user));
    CopyFixedText(record.loginPassword, sizeof record.loginPassword,
                  FixedTextView(address.password, sizeof address.password));
    CopyFixedText(record.host, sizeof record.host, FixedTextView(address.host, sizeof address.host));
    record.port = address.port;
    GetSiteConfig().addressApplied = 1;
}
