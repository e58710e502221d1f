/*
 * Routes transport reports to a sink by channel number and manages the channels behind them.
 * Reports and the manager's own requests come in through OnCommNotify, which finds the channel by
 * transport handle or by connection. Commands come in through Reconnect, StartTimers and the
 * channel menu, and they start or drop channels whose own timers then keep them connected. The
 * lookups walk one list in creation order and take the first match, so CreateChannels has to run
 * before they can find anything. Once it is closed the list is empty, and they answer null.
 */
#include "comm/CommDataManager.h"

#include <algorithm>
#include <array>

#include "comm/CSiteSettingsBase.h"
#include "comm/FixedText.h"
#include "comm/ServerKinds.h"
#include "comm/ServerSubmenu.h"
#include "foundation/AppPath.h"
#include "foundation/RunLog.h"
#include "platform/afx/CMenu.h"
#include "platform/sys/ProfileApi.h"
#include "platform/sys/ThreadApi.h"

namespace {

constexpr char kChannelSwitchSection[] = "通讯设置-市场分类开关";
constexpr char kManagerLogSource[] = ".\\CommDataManager";

// Null counts as not live, so callers pass a channel's Connection() without testing it first.
bool IsLive(CommConnection* connection) {
    return connection != nullptr && connection->HasHandle() && connection->IsConnected();
}

CString RecordName(const ServerRecord& record) { return CString(FixedTextView(record.name, sizeof record.name)); }

}  // namespace

CommDataManager::CommDataManager() {
    // Called for its effect: the static name is filled here and stays fixed. Being complete before
    // the manager is, it is also destroyed after the program's manager at exit.
    GetCommunicationIniName();
}

CommDataManager::~CommDataManager() = default;

int CommDataManager::OnCommNotify(CommNotifySink* sink, WPARAM code, LPARAM data) {
    if (!offMainThread_ && !plat::IsMainThread()) return 0;
    if (data == 0) return 0;
    // These codes must be sorted out before the cast below, because data points to a
    // CommConnection for them and to a CommEvent otherwise.
    if (code == kConnectRequest || code == kIsConnectedRequest || code == kDisconnectRequest) {
        return HandleConnectionRequest(code, reinterpret_cast<CommConnection*>(data));
    }
    auto* event = reinterpret_cast<CommEvent*>(data);
    if (offMainThread_ && event->eventCode == CommEvent::kLoginAnswer) {
        // A private connection reports its channel number at login.
        CommThreadData* channel = FindChannel(LOWORD(event->loginType));
        if (channel == nullptr) return 0;
        if (CommConnection* connection = channel->Connection()) {
            // loginType arrives holding the channel number and leaves holding the login type,
            // changed in the caller's event. Storing the handle lets FindChannelByHandle match
            // this answer and later reports; without it they would count as unowned and go to both
            // handlers.
            event->loginType = connection->Record().loginType;
            connection->SetHandle(event->connection);
        }
    }
    // Without a sink the report ends here: a private login has already had its handle stored, but
    // no status is published and no record saved.
    if (sink == nullptr) return 0;
    WORD number = 0;
    CommThreadData* channel = nullptr;
    // An unowned report goes to both handlers, and their results are dropped in favour of 0.
    if (FindChannelByHandle(event->connection, &number, &channel) == nullptr) {
        sink->OnChannelEvent(code, event);
        sink->OnInfoChannelEvent(code, event);
        return 0;
    }
    // The channel is looked up before this release, since a handle set to 0 no longer matches. The
    // sink is told afterwards, when the channel has already let go of the connection.
    if (event->eventCode == CommEvent::kLost && event->state != 0) ReleaseChannelHandle(channel);
    if (event->eventCode == CommEvent::kLoginAnswer) channel->PublishStatus(1);
    ServerRecord& record = channel->Connection()->Record();
    const bool answered = event->eventCode == CommEvent::kLoginAnswer || event->eventCode == CommEvent::kAnswerData;
    if (answered && record.saveAfterLogin == ServerRecord::kSaveAfterLogin) {
        // Cleared before writing, so the stored record carries 0 and the save happens once. If a
        // login answer saves it, the data answer that follows finds 0 and skips this.
        record.saveAfterLogin = 0;
        GetSiteSettings().WriteServerRecord(RecordName(record), record);
    }
    if (number == kServerKindInfo) return sink->OnInfoChannelEvent(code, event);
    // Kind 3 lies within this range of 1 to 6, so its own test has to come first.
    if (number >= kServerKindQuotes && number <= kServerKindForeign) return sink->OnChannelEvent(code, event);
    return 0;
}

int CommDataManager::HandleConnectionRequest(WPARAM code, CommConnection* connection) {
    // The pointer came in as a message parameter, so it is compared with the channels' connections
    // before it is followed. A request for a connection that no channel holds answers 0, the same
    // as "not connected".
    if (FindByConnection(connection) == nullptr) return 0;
    if (code == kConnectRequest) return connection->Connect();
    if (code == kIsConnectedRequest) return IsLive(connection) ? 1 : 0;
    return connection->Disconnect();
}

int CommDataManager::CreateChannels(HWND owner, UINT /*messageId*/, BOOL quotes, BOOL info, BOOL futures,
                                    BOOL forex, BOOL hongKong, BOOL foreign, BOOL offMainThread,
                                    const ServerAddress* address) {
    // Set before any channel is made, because the channel's constructor reads it to decide whether
    // to initialise the connection and start a timer.
    offMainThread_ = offMainThread;
    const std::array<std::pair<int, BOOL>, 6> asked{{
        {kServerKindQuotes, quotes},
        {kServerKindInfo, info},
        {kServerKindFutures, futures},
        {kServerKindForex, forex},
        {kServerKindHongKong, hongKong},
        {kServerKindForeign, foreign},
    }};
    for (const auto& [kind, wanted] : asked) {
        if (!wanted) continue;
        // The default of 1 keeps a kind on when its key is missing; it takes an explicit 0 to
        // switch it off. Quotes skip the setting altogether.
        const bool switchedOff =
            kind != kServerKindQuotes &&
            GetPrivateProfileInt(kChannelSwitchSection, GetSiteTypeWord(kind), 1, GetApplicationIniName()) == 0;
        if (switchedOff) continue;
        const WORD parent = kind == kServerKindFutures ? WORD{kServerKindQuotes} : CommThreadData::kNoParent;
        CreateChannel(static_cast<WORD>(kind), owner, GetLoginTypeOfKind(kind), parent, address);
    }
    // Counts the whole list, not just this call's additions: with three channels present and two
    // new ones it answers 5.
    return static_cast<int>(channels_.size());
}

BOOL CommDataManager::CreateChannel(WORD channel, HWND owner, DWORD loginType, WORD parentChannel,
                                    const ServerAddress* address) {
    if (!owner) return FALSE;
    // For a number already present the new owner, login type and address are ignored, and the
    // answer is still TRUE.
    if (FindChannel(channel) == nullptr) {
        // The channel is added even when it could not make its connection, for example with login
        // type 0. That is why the code here keeps testing Connection() for null.
        channels_.push_back(
            std::make_unique<CommThreadData>(channel, owner, loginType, parentChannel, address, this));
    }
    return TRUE;
}

void CommDataManager::StartTimers(BOOL on, int which, BOOL byLoginType) {
    if (which == kEveryTimer) {
        for (const auto& channel : channels_) {
            if (channel->Connection() == nullptr) continue;
            channel->EnableTimer(on);
            // The flag is set whether the timers go on or off, so TakeFreshChannel can hand out
            // the channel once more.
            channel->SetAnnounce();
        }
        return;
    }
    CommThreadData* channel = nullptr;
    if (byLoginType) {
        FindConnectionByLoginType(static_cast<DWORD>(which), &channel);
    } else {
        channel = FindChannel(static_cast<WORD>(which));
    }
    // No test for a connection is needed here: EnableTimer and Tick both cope with a null one.
    if (channel != nullptr) channel->EnableTimer(on);
}

void CommDataManager::Reconnect(WORD which, LPCTSTR serverName) {
    // Tested before the mask below, which would turn 0xFFFF into channel 15. The timers are left
    // running, so dropped channels with a running timer connect again on later ticks.
    if (which == kAllChannels) {
        for (const auto& channel : channels_) {
            if (channel->Connection() != nullptr) channel->DropConnection();
        }
        return;
    }
    // The mask drops everything above the low four bits, so 0x21 means channel 1.
    CommThreadData* channel = FindChannel(which & 0xF);
    if (channel == nullptr || channel->Connection() == nullptr) return;
    CommConnection& connection = *channel->Connection();
    // The search is for the current name inside the given one. With "A" current, both "A" and "A
    // (2)" keep the server, while "B" switches it.
    if (serverName != nullptr && CString(serverName).Find(RecordName(connection.Record())) < 0) {
        // Disconnecting before the record changes ends the old server's session, and lets the test
        // below see a closed connection, so that a switch goes on to connect instead of toggling
        // off.
        connection.Disconnect();
        ServerRecord server;
        if (GetSiteSettings().ReadServerRecord(serverName, server, channel->Channel())) channel->UseServer(server, true);
    }
    if (connection.IsConnected()) {
        channel->DropConnection();
        return;
    }
    channel->ConnectAfter(CommThreadData::kChosenServerWait);
    GetCommDataManager().StartTimers(TRUE, channel->Channel(), FALSE);
}

CommThreadData* CommDataManager::FindChannel(WORD channel) const {
    for (const auto& entry : channels_) {
        if (entry->IsChannel(channel)) return entry.get();
    }
    return nullptr;
}

CommThreadData* CommDataManager::FindByConnection(const CommConnection* connection) const {
    for (const auto& entry : channels_) {
        // A null argument is refused, because it would otherwise match the first channel that has
        // no connection.
        if (connection != nullptr && entry->Connection() == connection) return entry.get();
    }
    return nullptr;
}

CommConnection* CommDataManager::FindChannelConnection(WORD channel, CommThreadData** found) const {
    CommThreadData* entry = FindChannel(channel);
    // found can be set while the result is null: the channel exists but has no connection.
    if (found != nullptr) *found = entry;
    return entry != nullptr ? entry->Connection() : nullptr;
}

CommConnection* CommDataManager::FindConnectionByLoginType(DWORD loginType, CommThreadData** found) const {
    const auto it = std::find_if(channels_.begin(), channels_.end(),
                                 [loginType](const auto& entry) { return entry->LoginType() == loginType; });
    CommThreadData* entry = it != channels_.end() ? it->get() : nullptr;
    if (found != nullptr) *found = entry;
    return entry != nullptr ? entry->Connection() : nullptr;
}

CommConnection* CommDataManager::FindConnectedChannel(int kind, CommThreadData** found) const {
    CommThreadData* chosen = nullptr;
    // The range test guards the cast to WORD, which would turn 65537 into channel 1.
    CommThreadData* own = kind >= 0 && kind <= 0xFFFF ? FindChannel(static_cast<WORD>(kind)) : nullptr;
    if (own != nullptr && IsLive(own->Connection())) {
        chosen = own;
    } else {
        for (const auto& entry : channels_) {
            // The fallback follows creation order. If futures is down and channels 1 and 3 are
            // both live with matching flags, channel 1 is chosen because it was created first.
            if (entry.get() != own && IsLive(entry->Connection()) && KindFlagMatches(kind, entry->KindFlags())) {
                chosen = entry.get();
                break;
            }
        }
    }
    if (found != nullptr) *found = chosen;
    return chosen != nullptr ? chosen->Connection() : nullptr;
}

CommConnection* CommDataManager::FindChannelByHandle(DWORD handle, WORD* channel, CommThreadData** found) const {
    // A zero handle names no connection, though every channel not
    // connected holds one.
    CommThreadData* entry = nullptr;
    for (const auto& candidate : channels_) {
        if (handle != 0 && candidate->Connection() != nullptr && candidate->Connection()->IsHandle(handle)) {
            entry = candidate.get();
            break;
        }
    }
    // On a miss the caller's number is left untouched, whereas found is set to null, so callers
    // should give the number a starting value.
    if (entry != nullptr && channel != nullptr) *channel = entry->Channel();
    if (found != nullptr) *found = entry;
    return entry != nullptr ? entry->Connection() : nullptr;
}

WORD CommDataManager::TakeFreshChannel() {
    for (const auto& channel : channels_) {
        CommConnection* connection = channel->Connection();
        // TakeAnnounce clears the flag, so it must stay last in the condition; a channel that
        // already has a handle then keeps its announcement. Each call yields one channel, so call
        // again until kNoChannel.
        if (connection != nullptr && !connection->HasHandle() && channel->TakeAnnounce()) return channel->Channel();
    }
    return kNoChannel;
}

int CommDataManager::CountConnected(int* configured) const {
    int connected = 0;
    int named = 0;
    for (const auto& channel : channels_) {
        CommConnection* connection = channel->Connection();
        if (connection == nullptr) continue;
        // Reads the status last published for the kind, not the connection itself. With channel 1
        // published as connected, channel 3 naming a server and channel 4 without a port, the
        // result is 1 and configured is 1.
        if (GetServerKindStatus(channel->Channel()) != 0) {
            ++connected;
        } else if (connection->Record().port > 0 && connection->Record().name[0] != '\0') {
            ++named;
        }
    }
    if (configured != nullptr) *configured = named;
    return connected;
}

BOOL CommDataManager::ShowsConnectProgress(WORD channel) const {
    CommThreadData* entry = nullptr;
    // entry is set whenever a connection is found, so it needs no null test of its own.
    return FindChannelConnection(channel, &entry) != nullptr && entry->ShowsProgress();
}

BOOL CommDataManager::ShowsConnectProgressByHandle(DWORD handle) const {
    CommThreadData* entry = nullptr;
    return FindChannelByHandle(handle, nullptr, &entry) != nullptr && entry->ShowsProgress();
}

void CommDataManager::ReleaseChannelHandle(CommThreadData* channel) {
    CommConnection* connection = channel != nullptr ? channel->Connection() : nullptr;
    if (connection == nullptr) return;
    // Must precede SetHandle(0), while the connection still holds its handle.
    connection->SendFile(0);
    connection->SetHandle(0);
}

BOOL CommDataManager::ReloadRecord(CommThreadData& channel) {
    // The caller must have checked that the connection exists, as it is followed here untested.
    return GetSiteSettings().LoadChannelServer(channel.Connection()->Record(), channel.Channel());
}

CString CommDataManager::GetStatusText() {
    CString text;
    for (const auto& channel : channels_) {
        // Building the text also refreshes each record from the settings. A channel whose server
        // cannot be loaded gets no line, and no separator either. Two channels may give "A：连接 5",
        // a line break, then "B：断开".
        if (channel->Connection() == nullptr || !ReloadRecord(*channel)) continue;
        const ServerRecord& record = channel->Connection()->Record();
        if (!text.IsEmpty()) text += "\r\n";
        text += RecordName(record) + "：";
        if (IsLive(channel->Connection())) {
            text += "连接";
            if (record.serverId != 0) text.AppendFormat(" %i", static_cast<int>(record.serverId));
        } else {
            text += channel->StatusText().IsEmpty() ? CString("断开") : channel->StatusText();
        }
    }
    return text;
}

void CommDataManager::BuildChannelMenu(CMenu* menu, LPARAM, BOOL withCommands) {
    if (menu == nullptr || !menu->CreatePopupMenu()) return;
    int connected = 0;
    for (const auto& channel : channels_) {
        if (channel->Connection() == nullptr || !ReloadRecord(*channel)) continue;
        const CString name = RecordName(channel->Connection()->Record());
        const bool live = IsLive(channel->Connection());
        if (live) ++connected;
        const CString action = live ? "断开" : "连接";
        CMenu servers;
        if (BuildServerSubmenu(&servers, channel->Channel(), name, action)) {
            // Detach hands the submenu to the parent menu; otherwise the local CMenu would destroy
            // it at the end of this pass.
            menu->AppendMenu(MF_POPUP, servers.Detach().value, name + (live ? " 已连接" : " 没有连接"));
        } else {
            // The command id is the channel number itself, so channel numbers must stay clear of
            // 100, 110 and 200.
            menu->AppendMenu(MF_STRING, channel->Channel(), action + name);
        }
    }
    if (!withCommands) return;
    if (menu->GetMenuItemCount() > 0) menu->AppendMenu(MF_SEPARATOR);
    // Offered from two live channels on; a single one can be disconnected through its own entry.
    if (connected > 1) menu->AppendMenu(MF_STRING, kDisconnectAllCommand, "断开所有");
    menu->AppendMenu(MF_STRING, kSettingsCommand, "通讯设置...");
    menu->AppendMenu(MF_STRING, kReconnectAllCommand, "全部重新连接...");
}

void CommDataManager::CloseAllChannels() {
    retired_.clear();
    // Each channel is retired after one attempt to disconnect it, whatever
    // the library answers, so no channel can hold the loop.
    for (auto& channel : channels_) {
        CommConnection* connection = channel->Connection();
        // The timer stops first, so that no tick reconnects the channel while it is being closed.
        channel->Stop();
        if (connection != nullptr && connection->HasHandle() && connection->Disconnect() != 0) {
            WriteErrorLine(kLogModuleFoundation, kManagerLogSource, __LINE__, RecordName(connection->Record()));
        }
        retired_.push_back(std::move(channel));
    }
    // The channels outlive the loop in retired_ and are destroyed by the next line, when lookups
    // can no longer reach them.
    channels_.clear();
    retired_.clear();
}

BOOL CommDataManager::TakeShowStatusOnce() {
    const BOOL show = showStatusOnce_;
    showStatusOnce_ = FALSE;
    return show;
}

CommDataManager& GetCommDataManager() {
    // The constructor must not lead back to this function, since re-entering a static's
    // initialisation is undefined.
    static CommDataManager manager;
    return manager;
}

const CString& GetCommunicationIniName() {
    // The path is read once, so a later change of the settings path does not show here.
    static const CString name = GetSiteSettings().GetIniPath();
    return name;
}

