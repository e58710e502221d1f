#include "tests/comm/ChannelFixture.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "comm/CRecvSendLib.h"
#include "comm/CSiteSettingsBase.h"
#include "comm/FixedText.h"
#include "comm/OfflineRequestTarget.h"
#include "comm/ServerKinds.h"
#include "foundation/AppPath.h"
#include "messages/RegisteredMessages.h"
#include "platform/net/NetClock.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"

namespace commtest {
namespace {

constexpr LPCSTR kOwnerClass = "CommTestChannelOwner";

std::map<HWND, ChannelOwner*>& Owners() {
    static std::map<HWND, ChannelOwner*> owners;
    return owners;
}

// Wakes a thread's message wait now and then, so a wait for the network
// can see its real deadline pass.
class WakeUpCall {
public:
    explicit WakeUpCall(DWORD thread) : thread_(thread), worker_([this] { Run(); }) {}
    ~WakeUpCall() {
        {
            std::lock_guard guard(lock_);
            stop_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }

private:
    void Run() {
        std::unique_lock lock(lock_);
        while (!changed_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; })) {
            PostThreadMessage(thread_, WM_NULL, 0, 0);
        }
    }

    DWORD thread_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool stop_ = false;
    std::thread worker_;
};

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
        ASSERT_TRUE(GetSiteSettings().WriteServerRecord(name, server));
    }
}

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
    ASSERT_NE(GetSiteSettings().OpenSiteConfig(GetSiteConfig()), 0);
}

int RecordingSink::OnChannelEvent(WPARAM wParam, CommEvent* event) { return Record(false, wParam, event); }

int RecordingSink::OnInfoChannelEvent(WPARAM wParam, CommEvent* event) { return Record(true, wParam, event); }

int RecordingSink::Record(bool info, WPARAM wParam, const CommEvent* event) {
    HeardEvent heardEvent;
    heardEvent.info = info;
    heardEvent.code = wParam;
    heardEvent.connection = event->connection;
    heardEvent.eventCode = event->eventCode;
    heardEvent.loginType = event->loginType;
    heardEvent.state = event->state;
    if (event->eventCode == CommEvent::kAnswerData && event->packet != nullptr && event->receivedLength > 0) {
        heardEvent.packet.assign(reinterpret_cast<const char*>(event->packet),
                                 static_cast<std::size_t>(event->receivedLength));
    }
    heard.push_back(heardEvent);
    return result;
}

std::vector<HeardEvent> RecordingSink::Of(DWORD eventCode) const {
    std::vector<HeardEvent> found;
    for (const HeardEvent& event : heard) {
        if (event.eventCode == eventCode) found.push_back(event);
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
    Owners()[hwnd_] = this;
}

ChannelOwner::~ChannelOwner() {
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
    GetSiteConfig() = SiteConfig();
    SetServerKindFlags(-1, 0);
    Manager().SetStartTimersAtOnce(TRUE);
    Manager().SetShowStatusOnce(FALSE);
}

void ChannelTest::TearDown() {
    Manager().CloseAllChannels();
    CRecvSendLib::SetLibraryName(nullptr);
    SetOfflineRequestTarget(nullptr);
    plat::PumpWaitingMessages();
}

void ChannelTest::Tick(int n) {
    for (int i = 0; i < n; ++i) plat::Clock::Advance(CommThreadData::kTickMs);
}

bool ChannelTest::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const std::uint64_t end = plat::NetClock::NowMs() + timeoutMs;
    auto& queue = plat::ThreadQueue::Current();
    WakeUpCall wakeUp(GetCurrentThreadId());
    for (;;) {
        queue.Mark();
        plat::PumpWaitingMessages();
        if (done()) return true;
        if (plat::NetClock::NowMs() >= end) return false;
        queue.WaitForArrival(std::nullopt);
    }
}

}  // namespace commtest
