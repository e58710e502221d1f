#pragma once
// What the channel tests share: server records written to
// "Communication.ini", a channel owner window that hands every "ZEL Comm
// Data" to the manager with a sink that records what it hears, ticks of
// the channel timers on the virtual clock, and waits for the network that
// pump this thread's messages without moving virtual time.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "comm/CommDataManager.h"
#include "comm/ServerRecord.h"
#include "comm/SiteConfig.h"
#include "tests/support/ui/CommEventRecorder.h"

namespace commtest {

inline constexpr DWORD kNetworkWaitMs = 5000;

// A server record named name (its site type word first) at host:port.
ServerRecord MakeServer(const char* name, const char* host, WORD port);
// Writes the servers into Communication.ini, one section each.
void WriteServers(const std::vector<ServerRecord>& servers);
// Writes the site record and makes it the program's, as the start-up
// does when it opens the site record.
void InstallSiteConfig(const SiteConfig& config);
// A site record with the current server of each kind given (kinds 1 up).
SiteConfig MakeSiteConfig(const std::vector<const char*>& currentServers, bool connectAutomatically);

// One report as a sink operation heard it.
struct HeardEvent : testsupport::CommReport {
    bool info = false;  // OnInfoChannelEvent, else OnChannelEvent
    WPARAM wParam = 0;
};

class RecordingSink : public CommNotifySink {
public:
    int OnChannelEvent(WPARAM wParam, CommEvent* event) override;
    int OnInfoChannelEvent(WPARAM wParam, CommEvent* event) override;

    std::vector<HeardEvent> heard;
    // The events of the code heard so far.
    std::vector<HeardEvent> Of(DWORD eventCode) const;
    // Returned by both operations.
    int result = 7;

private:
    int Record(bool info, WPARAM wParam, const CommEvent* event);
};

// A top-level window of this thread that owns channels: each "ZEL Comm
// Data" goes to manager.OnCommNotify with the sink.
class ChannelOwner {
public:
    explicit ChannelOwner(CommDataManager& manager = GetCommDataManager());
    ~ChannelOwner();
    ChannelOwner(const ChannelOwner&) = delete;
    ChannelOwner& operator=(const ChannelOwner&) = delete;

    HWND Handle() const { return hwnd_; }
    RecordingSink sink;

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    CommDataManager& manager_;
    HWND hwnd_;
};

// The program's manager, site record and kind tables fresh for each test;
// every channel closed at its end.
class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static CommDataManager& Manager() { return GetCommDataManager(); }
    // A channel of the program's manager and its connection.
    static CommThreadData* Channel(WORD number);
    static CommConnection& Connection(WORD number) { return *Channel(number)->Connection(); }
    // n timer ticks (n seconds of virtual time).
    static void Tick(int n = 1);
    // Pumps this thread's messages until done() holds or timeoutMs of real
    // time pass (testsupport::WaitUntil); virtual time stands still.
    static ::testing::AssertionResult PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = kNetworkWaitMs);
};

}  // namespace commtest
