/*
 * Gives the channel tests their server and site settings, a window that owns channels and a sink
 * that keeps what it hears. A g_msgCommData message arrives at ChannelOwner::Proc, which finds the
 * owner by its window handle and hands the message to the manager together with that owner's sink.
 * ChannelTest puts the program-wide manager and site record into a known state before each test
 * and closes the channels after it. Timers move only by Tick on the virtual clock, while PumpUntil
 * waits in real time.
 */
#include "tests/comm/ChannelFixture.h"

#include <map>

#include "comm/CRecvSendLib.h"
#include "comm/CSiteSettingsBase.h"
#include "comm/FixedText.h"
#include "comm/OfflineRequestTarget.h"
#include "comm/ServerKinds.h"
#include "foundation/AppPath.h"
#include "messages/RegisteredMessages.h"
#include "platform/sys/Clock.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/support/ui/WaitUntil.h"

namespace commtest {
namespace {

constexpr LPCSTR kOwnerClass = "CommTestChannelOwner";

// Proc is static and gets only a window handle, so this map leads back to the object. Keyed by
// window, it lets several owners live side by side, each with its own sink.
std::map<HWND, ChannelOwner*>& Owners() {
    static std::map<HWND, ChannelOwner*> owners;
    return owners;
}

}  // namespace

ServerRecord MakeServer(const char* name, const char* host, WORD port) {
    ServerRecord server;
    CopyFixedText(server.name, sizeof server.name, name);
    CopyFixedText(server.host, sizeof server.host, host);
    server.port = port;
    return server;
}

void WriteServers(const std::vector<ServerRecord>& servers) {
    for (const ServerRecord& server : servers) {
        const CString name(FixedTextView(server.name, sizeof server.name));
        // A failed assertion returns from this function only: the servers after it are not
        // written, while the calling test runs on with the failure recorded.
        ASSERT_TRUE(GetSiteSettings().WriteServerRecord(name, server));
    }
}

// The position in the list is the index in currentServer, so a name for index 2 needs entries 0
// and 1 before it. Entries beyond the list keep their defaults, and the list must not be longer
// than currentServer.
SiteConfig MakeSiteConfig(const std::vector<const char*>& currentServers, bool connectAutomatically) {
    SiteConfig config;
    for (std::size_t kind = 0; kind < currentServers.size(); ++kind) {
        CopyFixedText(config.currentServer[kind], SiteConfig::kNameWidth, currentServers[kind]);
    }
    config.connectAutomatically = connectAutomatically ? 1 : 0;
    config.mainKindBytes[0] = 1;
    return config;
}

void InstallSiteConfig(const SiteConfig& config) {
    ASSERT_TRUE(GetSiteSettings().WriteSiteConfig(config));
    // A Communication.ini must exist for the site record to be read.
    GetSiteSettings().WriteString("行情站点信息", "Socket/Http/Https_UseProxy", "0");
    // Comes last, because it reads back what was just written and makes it the program's site
    // record.
    ASSERT_NE(GetSiteSettings().OpenSiteConfig(GetSiteConfig()), 0);
}

int RecordingSink::OnChannelEvent(WPARAM wParam, CommEvent* event) { return Record(false, wParam, event); }

int RecordingSink::OnInfoChannelEvent(WPARAM wParam, CommEvent* event) { return Record(true, wParam, event); }

// Both sink operations end here, and info tells them apart later. The stored entry is a report
// made from the event, not the pointer itself. The return value is result, which a test may change
// to see what the caller does with it.
int RecordingSink::Record(bool info, WPARAM wParam, const CommEvent* event) {
    heard.push_back(HeardEvent{testsupport::ReportOf(*event), info, wParam});
    return result;
}

// Returns copies in the order heard, so events that arrive later do not alter a list already
// taken.
std::vector<HeardEvent> RecordingSink::Of(DWORD eventCode) const {
    std::vector<HeardEvent> found;
    for (const HeardEvent& event : heard) {
        if (event.code == eventCode) found.push_back(event);
    }
    return found;
}

ChannelOwner::ChannelOwner(CommDataManager& manager) : manager_(manager) {
    static const bool registered = [] {
        WNDCLASS cls;
        cls.lpfnWndProc = &ChannelOwner::Proc;
        cls.lpszClassName = kOwnerClass;
        return RegisterClass(&cls) != 0;
    }();
    EXPECT_TRUE(registered);
    hwnd_ = CreateWindowEx(0, kOwnerClass, "channels", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(),
                           nullptr);
    // The handle is known only now, so messages sent while the window was being created found no
    // owner and went to DefWindowProc.
    Owners()[hwnd_] = this;
}

ChannelOwner::~ChannelOwner() {
    // Removed before the window is destroyed, so messages sent during destruction no longer reach
    // the manager or the sink. The check below allows for a test that has already destroyed the
    // window.
    Owners().erase(hwnd_);
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

LRESULT ChannelOwner::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto it = Owners().find(hwnd);
    if (message != g_msgCommData || it == Owners().end()) return DefWindowProc(hwnd, message, wParam, lParam);
    return it->second->manager_.OnCommNotify(&it->second->sink, wParam, lParam);
}

void ChannelTest::SetUp() {
    GetAppPath(kPathSetting);
    // An assigned default record clears whatever an earlier test installed with InstallSiteConfig.
    GetSiteConfig() = SiteConfig();
    SetServerKindFlags(-1, 0);
    Manager().SetStartTimersAtOnce(TRUE);
    Manager().SetShowStatusOnce(FALSE);
}

void ChannelTest::TearDown() {
    Manager().CloseAllChannels();
    CRecvSendLib::SetLibraryName(nullptr);
    // Pumped after the channels are closed, so messages still queued are handled here and not in
    // the next test.
    plat::PumpWaitingMessages();
}

CommThreadData* ChannelTest::Channel(WORD number) {
    // Stays null unless the manager fills it in. Connection() dereferences the result unchecked,
    // so it needs the number of an existing channel.
    CommThreadData* channel = nullptr;
    Manager().FindChannelConnection(number, &channel);
    return channel;
}

void ChannelTest::Tick(int n) {
    // Advances one tick at a time, so Tick(3) makes three separate steps of kTickMs and not one
    // long jump.
    for (int i = 0; i < n; ++i) plat::Clock::Advance(CommThreadData::kTickMs);
}

::testing::AssertionResult ChannelTest::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    return testsupport::WaitUntil(done, "the channels' reports", static_cast<int>(timeoutMs));
}

}  // namespace commtest
