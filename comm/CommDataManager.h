#pragma once
// The communication manager: one channel per server kind (CommThreadData,
// channels 1 to 6), each keeping its connection to a quote server. The
// transport reports to each channel's owner window as "ZEL Comm Data";
// the owner hands the report to OnCommNotify with its CommNotifySink,
// which hears it by channel. The manager also builds the status text and
// the channel menu, and switches channels to other servers.
//
// The program has one manager (GetCommDataManager); dialogs that talk to
// servers on their own make private ones. Only the program's manager
// writes the kinds' connected status. "Map order" is the order in which
// the channels were created. Main thread only, unless the manager works
// off the main thread, where its owner drives the connections itself.

#include <memory>
#include <vector>

#include "comm/CommNotifySink.h"
#include "comm/CommThreadData.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"

class CMenu;

class CommDataManager {
public:
    // wParam codes of the manager's own requests (lParam a CommConnection).
    static constexpr WPARAM kConnectRequest = 1024;
    static constexpr WPARAM kIsConnectedRequest = 1025;
    static constexpr WPARAM kDisconnectRequest = 1026;
    // Reconnect: every channel.
    static constexpr WORD kAllChannels = 0xFFFF;
    // StartTimers: every channel.
    static constexpr int kEveryTimer = -1;
    // TakeFreshChannel: none.
    static constexpr WORD kNoChannel = 0xFFFF;
    // Commands of the channel menu besides the channel numbers.
    static constexpr UINT kDisconnectAllCommand = 100;
    static constexpr UINT kSettingsCommand = 110;
    static constexpr UINT kReconnectAllCommand = 200;

    CommDataManager();
    virtual ~CommDataManager();
    CommDataManager(const CommDataManager&) = delete;
    CommDataManager& operator=(const CommDataManager&) = delete;

    // Hands a report to the sink by channel (see the source for the
    // steps); the sink's result, or the result of the manager's request.
    virtual int OnCommNotify(CommNotifySink* sink, WPARAM code, LPARAM data);

    // Creates the asked channels in the order 1, 3, 2, 4, 5, 6; channels 2
    // to 6 only when "JolenStar.ini" does not switch their kind off.
    // Channel 2 (futures) waits for channel 1. The number of channels.
    int CreateChannels(HWND owner, UINT messageId, BOOL quotes, BOOL info, BOOL futures, BOOL forex,
                       BOOL hongKong, BOOL foreign, BOOL offMainThread, const ServerAddress* address);
    // FALSE without an owner; a channel number already there is kept.
    BOOL CreateChannel(WORD channel, HWND owner, DWORD loginType, WORD parentChannel, const ServerAddress* address);
    // which = kEveryTimer: every channel with a connection, announced
    // afresh; else the channel of that number (or of that login type).
    void StartTimers(BOOL on, int which, BOOL byLoginType);
    // Disconnects every channel (kAllChannels), or toggles the channel in
    // the low four bits of which, first switching it to the named server
    // unless the name contains the current server's.
    void Reconnect(WORD which, LPCTSTR serverName);

    CommConnection* FindChannelConnection(WORD channel, CommThreadData** found = nullptr) const;
    CommConnection* FindConnectionByLoginType(DWORD loginType, CommThreadData** found = nullptr) const;
    // The connection a request of the kind goes to: the kind's channel when
    // connected, else the first connected channel whose server also serves
    // the kind; null when none.
    CommConnection* FindConnectedChannel(int kind, CommThreadData** found = nullptr) const;
    CommConnection* FindChannelByHandle(DWORD handle, WORD* channel = nullptr, CommThreadData** found = nullptr) const;
    // The first channel not connected yet that was announced since the
    // timers started, once; kNoChannel when none.
    WORD TakeFreshChannel();
    // Channels connected by the status table; in configured, the others
    // that name a server.
    int CountConnected(int* configured = nullptr) const;
    BOOL ShowsConnectProgress(WORD channel) const;
    BOOL ShowsConnectProgressByHandle(DWORD handle) const;
    // After a lost connection: the library forgets the handle, and so
    // does the channel.
    void ReleaseChannelHandle(CommThreadData* channel);
    // One line a channel: its server and "连接" or its status text.
    CString GetStatusText();
    // A new popup menu of the channels (with their servers) and, when
    // asked, the commands to disconnect all, set up and reconnect all.
    void BuildChannelMenu(CMenu* menu, LPARAM unused, BOOL withCommands);
    // Ends every channel: stopped, disconnected, destroyed.
    void CloseAllChannels();

    BOOL IsOffMainThread() const { return offMainThread_; }
    BOOL StartsTimersAtOnce() const { return autoStartTimers_; }
    void SetStartTimersAtOnce(BOOL on) { autoStartTimers_ = on; }
    // The one-shot request to show the status text after a reconnection.
    void SetShowStatusOnce(BOOL on) { showStatusOnce_ = on; }
    BOOL TakeShowStatusOnce();

private:
    CommThreadData* FindChannel(WORD channel) const;
    // The channel for one of the manager's own requests, by connection.
    CommThreadData* FindByConnection(const CommConnection* connection) const;
    int HandleConnectionRequest(WPARAM code, CommConnection* connection);
    // Reloads the channel's configured server into its record.
    static BOOL ReloadRecord(CommThreadData& channel);

    std::vector<std::unique_ptr<CommThreadData>> channels_;
    std::vector<std::unique_ptr<CommThreadData>> retired_;
    BOOL offMainThread_ = FALSE;
    BOOL autoStartTimers_ = TRUE;
    BOOL showStatusOnce_ = FALSE;
};

// The program's manager, made on first use.
CommDataManager& GetCommDataManager();
// The full name of "Communication.ini" in the settings folder.
const CString& GetCommunicationIniName();
