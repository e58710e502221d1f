#pragma once
// One server channel: its connection and the one-second timer that keeps
// it connected. Each tick probes a live connection (every 11 ticks), waits
// while an attempt is under way or a countdown runs, and otherwise picks a
// server (the configured one or a random one on the first tick of an
// automatic start, else the next one of the list) and connects. A dead
// server is thus given up after 11 ticks. The timer's id is the channel
// object's address; the timer belongs to the owner window's thread.

#include <memory>

#include "comm/CommConnection.h"
#include "comm/ServerAddress.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"

class CommDataManager;

class CommThreadData {
public:
    static constexpr WORD kNoParent = 0xFFFF;
    static constexpr UINT kTickMs = 1000;
    // Ticks to wait after an attempt on a chosen server, and after a
    // rotation or a probe.
    static constexpr signed char kChosenServerWait = 3;
    static constexpr signed char kRotationWait = 10;

    // Makes the connection when the owner and login type are given and
    // starts the timer when the manager starts timers at once.
    CommThreadData(WORD channel, HWND owner, DWORD loginType, WORD parentChannel, const ServerAddress* address,
                   CommDataManager* manager);
    // Kills the timer; the connection disconnects as it goes.
    virtual ~CommThreadData();
    CommThreadData(const CommThreadData&) = delete;
    CommThreadData& operator=(const CommThreadData&) = delete;

    // Kills the timer. A channel holds no worker thread: 0.
    virtual int Stop();

    // TRUE when the connection exists or was made and its server loaded.
    BOOL CreateConnection(HWND owner, DWORD loginType, const ServerAddress* address, CommDataManager* manager);
    // The timer id, 0 when stopped.
    UINT_PTR EnableTimer(BOOL on);
    BOOL IsChannel(WORD channel) const { return channel == channel_; }
    BOOL IsProgramWide() const;
    static void TimerProc(HWND hwnd, UINT message, UINT_PTR eventId, DWORD time);

    WORD Channel() const { return channel_; }
    HWND Owner() const { return owner_; }
    DWORD LoginType() const { return loginType_; }
    WORD ParentChannel() const { return parentChannel_; }
    CommConnection* Connection() const { return connection_.get(); }
    UINT_PTR TimerId() const { return timerId_; }
    BOOL ShowsProgress() const { return showProgress_; }
    void SetAnnounce() { announce_ = TRUE; }
    // The announce flag, cleared.
    BOOL TakeAnnounce();
    const CString& CurrentServer() const { return currentServer_; }
    signed char Countdown() const { return countdown_; }
    const CString& StatusText() const { return statusText_; }
    void SetStatusText(const CString& text) { statusText_ = text; }
    WORD KindFlags() const { return kindFlags_; }
    void SetKindFlags(WORD flags) { kindFlags_ = flags; }

    // Sets the countdown and starts an attempt.
    void ConnectAfter(signed char countdown);
    // Takes the server's name, host, port (and login) for the record and
    // makes it the kind's current server of the site; remember also keeps
    // its name as the server the rotation goes on from.
    void UseServer(const ServerRecord& server, bool remember);
    // Forgets that the first tick chose a server and what the login said.
    void ForgetLogin();
    // ForgetLogin, then disconnects (status 0).
    void DropConnection();
    // Sets the kind's connected status, for the program-wide manager only.
    void PublishStatus(LONG connected) const;
    // Whether the parent channel of the program-wide manager exists with
    // a connection that is not connected: the channel waits for it.
    bool WaitsForParent() const;

private:
    void Tick();
    // The first tick of an automatic start: the configured or a random
    // server. FALSE when the configured server cannot be loaded.
    BOOL ConnectFirstChoice();
    void Rotate();

    HWND owner_;
    WORD channel_;
    DWORD loginType_;
    WORD parentChannel_;
    BOOL showProgress_ = TRUE;
    BOOL announce_ = TRUE;
    std::unique_ptr<CommConnection> connection_;
    UINT_PTR timerId_ = 0;
    CString currentServer_;
    BOOL firstTickDone_ = FALSE;
    signed char countdown_ = 0;
    CommDataManager* manager_;
    CString statusText_;
    WORD kindFlags_ = 0;
};

// Copies the address's user, password, host and port into the record and
// notes in the program's site record that an address was applied.
void ApplyAddressToRecord(ServerRecord& record, const ServerAddress& address);
