// Relaying a year of the sample market's day-bar answers to three loopback
// target servers through the relay window (one packet built per answer,
// sent to each connected target) against three raw sends of the same
// answers on connections of the same transport. Both timed in turns, in
// time passed until every target has read every byte; the median of
// relay / raw is printed as "relay_over_raw" (goal at most 1.3).

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comm/CSiteSettingsBase.h"
#include "comm/DownloadPacket.h"
#include "comm/FixedText.h"
#include "comm/PacketReader.h"
#include "comm/RelayPacket.h"
#include "comm/ServerRecord.h"
#include "data/download/CDataToSrv.h"
#include "data/download/RelayTarget.h"
#include "disk/files/BarFiles.h"
#include "foundation/AppPath.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/net/LoopbackServer.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinMessages.h"
#include "sample/SampleModel.h"
#include "tests/support/AlternatingRatio.h"

namespace relaybench {
namespace {

constexpr int kYearBars = 250;
constexpr int kTargets = 3;
constexpr auto kWaitLimit = std::chrono::seconds(60);
constexpr char kTargetNames[kTargets][16] = {"行情目标一", "行情目标二", "行情目标三"};

// A loopback quote server that counts the bytes of the requests it reads.
class CountingTarget {
public:
    // The handler adds the size of each request under the lock and returns no answers, so the
    // traffic runs one way only.
    CountingTarget() {
        plat::LoopbackServer::Handlers handlers;
        handlers.request = [this](plat::LoopbackServer::ClientId, std::string_view request) {
            {
                const std::lock_guard guard(lock_);
                bytes_ += request.size();
            }
            read_.notify_all();
            return std::vector<std::string>();
        };
        server_.SetHandlers(std::move(handlers));
    }
    WORD Port() const { return server_.Port(); }
    std::uint64_t Bytes() {
        const std::lock_guard guard(lock_);
        return bytes_;
    }
    // Waits a little for more bytes.
    void WaitBriefly() {
        // The wait has no condition and may end early or after 1 ms without news; the caller has
        // to test its own condition again.
        std::unique_lock guard(lock_);
        read_.wait_for(guard, std::chrono::milliseconds(1));
    }

private:
    std::mutex lock_;
    std::condition_variable read_;
    std::uint64_t bytes_ = 0;
    // Declared last and so destroyed first: the handler uses the lock, the condition variable and
    // the counter, which must outlive the server.
    plat::LoopbackServer server_;
};

// The day-bar answers of the last year of every security of the sample.
std::vector<std::string> YearOfDayBarAnswers() {
    SampleOptions options;
    const SampleModel model(options);
    std::vector<std::string> answers;
    const auto& securities = model.Universe().Securities();
    for (int i = 0; i < static_cast<int>(securities.size()); ++i) {
        const KLineArray bars = model.History().Run(i, nullptr).dayBars;
        // A security with fewer bars gives all it has. With 300 bars the count is 250 and the
        // encoding starts at bar 50; with 100 bars it starts at bar 0.
        const int count = std::min<int>(kYearBars, static_cast<int>(bars.size()));
        const std::string data = EncodeBars(bars.data() + bars.size() - count, count);
        answers.push_back(downloadpacket::BuildAnswer(securities[i].code, downloadpacket::kAnswerReplace,
                                                      static_cast<WORD>(downloadpacket::kPeriodDay),
                                                      static_cast<std::uint32_t>(data.size()), data));
    }
    return answers;
}

void PumpMessages() {
    MSG msg;
    // The null window takes messages for any window of this thread, and the loop ends as soon as
    // the queue is empty instead of blocking.
    while (::PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Pumps this thread's messages until the condition holds; false after the
// limit.
bool PumpUntil(const std::function<bool()>& reached, CountingTarget& target) {
    // The condition is tested before the limit, so a condition that already holds succeeds without
    // pumping. Waiting on a single target is enough although the condition may concern all of
    // them: the wait lasts about 1 ms at most, then everything is tested again.
    const auto limit = std::chrono::steady_clock::now() + kWaitLimit;
    while (!reached()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        PumpMessages();
        target.WaitBriefly();
    }
    return true;
}

// A program folder of its own whose Communication.ini lists the targets,
// the first the current server; removed at the end.
class RelayFolder {
public:
    // The targets must already be listening, since their port numbers go into the settings written
    // here.
    explicit RelayFolder(std::vector<std::unique_ptr<CountingTarget>>& targets) {
        std::string pattern = (std::filesystem::temp_directory_path() / "jolenstar-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        setenv("JOLENSTAR_HOME", root_.c_str(), 1);
        // The path cache is reset after the variable is set and before the settings are first
        // used, so that paths are worked out from the new folder.
        ResetAppPathCache();
        plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768}));
        CSiteSettingsBase& settings = GetSiteSettings();
        SiteConfig site;
        for (int i = 0; i < kTargets; ++i) {
            ServerRecord server;
            CopyFixedText(server.name, sizeof server.name, kTargetNames[i]);
            CopyFixedText(server.host, sizeof server.host, "127.0.0.1");
            server.port = targets[static_cast<std::size_t>(i)]->Port();
            settings.WriteServerRecord(kTargetNames[i], server);
        }
        CopyFixedText(site.currentServer[0], SiteConfig::kNameWidth, kTargetNames[0]);
        settings.WriteSiteConfig(site);
        settings.WriteString(kQuoteSiteSection, "Socket/Http/Https_UseProxy", "0");
        settings.OpenSiteConfig(GetSiteConfig());
    }
    ~RelayFolder() {
        plat::Backend::Install(nullptr);
        std::filesystem::remove_all(root_);
    }
    RelayFolder(const RelayFolder&) = delete;
    RelayFolder& operator=(const RelayFolder&) = delete;

private:
    std::filesystem::path root_;
};

// The targets are read one after another, not at one instant. As each counter only grows, a total
// that has reached the expected value stays reached.
std::uint64_t TotalBytes(std::vector<std::unique_ptr<CountingTarget>>& targets) {
    std::uint64_t total = 0;
    for (auto& target : targets) total += target->Bytes();
    return total;
}

void BM_RelayAgainstRawSends(benchmark::State& state) {
    std::vector<std::unique_ptr<CountingTarget>> targets;
    for (int i = 0; i < kTargets; ++i) targets.push_back(std::make_unique<CountingTarget>());
    const RelayFolder folder(targets);
    const std::vector<std::string> answers = YearOfDayBarAnswers();
    std::uint64_t answerBytes = 0;
    for (const std::string& answer : answers) answerBytes += answer.size();
    // A relayed packet is longer than its answer by the part before the answer and the trailer, so
    // the relay side has to wait for more bytes than the raw side.
    const std::uint64_t relayBytes = answerBytes + answers.size() * (RelayPacket::kAnswerOffset + RelayPacket::kTrailerBytes);

    // The relay loads the three servers of the settings and connects them.
    const plat::ModalHook::Scope cancelFileDialog(
        [](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDCANCEL; });
    CDataToSrv relay(nullptr);
    relay.Create(CDataToSrv::IDD, nullptr);
    // SendMessage returns only after the click has been handled, so the servers are loaded before
    // the next click connects them.
    relay.SendMessage(WM_COMMAND, MAKEWPARAM(CDataToSrv::kLoadButton, BN_CLICKED), 0);
    relay.SendMessage(WM_COMMAND, MAKEWPARAM(CDataToSrv::kConnectAllButton, BN_CLICKED), 0);
    // The raw side: connections of their own to the same servers.
    CDataToSrv rawOwner(nullptr);
    rawOwner.Create(CDataToSrv::IDD, nullptr);
    std::vector<std::unique_ptr<RelayTarget>> raw;
    for (auto& target : targets) {
        // These connections get the window of rawOwner, not that of the relay under test, which
        // keeps the two sets of three apart.
        raw.push_back(std::make_unique<RelayTarget>(rawOwner.m_hWnd));
        CopyFixedText(raw.back()->m_server.host, sizeof raw.back()->m_server.host, "127.0.0.1");
        raw.back()->m_server.port = target->Port();
        raw.back()->Connect();
    }
    // Both sides must be fully connected before timing starts, six connections in all, so that
    // connecting is not counted in either side's time.
    const auto allConnected = [&] {
        for (auto& connection : raw) {
            if (!connection->IsConnected()) return false;
        }
        return relay.HasConnectedTarget() == kTargets;
    };
    if (!PumpUntil(allConnected, *targets[0])) {
        state.SkipWithError("the targets did not connect");
        return;
    }

    bool delivered = true;
    const auto waitFor = [&](std::uint64_t expected) {
        // The wait stands before delivered in the expression so that it runs even after an earlier
        // failure. Otherwise bytes still under way could arrive in the next turn and be counted
        // there.
        delivered = PumpUntil([&] { return TotalBytes(targets) >= expected; }, *targets[0]) && delivered;
    };
    auto relayed = [&] {
        // The counters are never reset, so the goal is the present total plus this turn's bytes
        // for three targets. It has to be taken before the first send, or bytes already read would
        // be counted twice.
        const std::uint64_t expected = TotalBytes(targets) + relayBytes * kTargets;
        for (const std::string& answer : answers) {
            const PacketReader packet(answer.data(), static_cast<int>(answer.size()));
            // The relay call comes first in the expression, so a failed answer does not keep the
            // later ones from being sent.
            delivered = relay.RelayAnswer(packet, downloadpacket::kKindDownload) == kTargets && delivered;
        }
        waitFor(expected);
    };
    auto sentRaw = [&] {
        const std::uint64_t expected = TotalBytes(targets) + answerBytes * kTargets;
        for (const std::string& answer : answers) {
            for (auto& connection : raw) {
                // One failed send marks the whole run as not delivered, but the remaining sends
                // still go out.
                delivered = connection->MainConnection()->Send(answer.data(), static_cast<LONG>(answer.size())) > 0 && delivered;
            }
        }
        waitFor(expected);
    };
    // Wall time is needed here: the targets read the bytes while this thread waits, and the
    // processor time of one thread would miss that.
    testsupport::AlternatingRatio ratio(CLOCK_MONOTONIC);
    for (auto _ : state) ratio.Run(relayed, sentRaw);
    if (!delivered) state.SkipWithError("an answer did not reach every target");
    state.counters["answers"] = static_cast<double>(answers.size());
    state.counters["relay_over_raw"] = ratio.Median();
    // The raw connections are released before the window whose handle they were given is
    // destroyed.
    raw.clear();
    rawOwner.DestroyWindow();
    relay.DestroyWindow();
}
BENCHMARK(BM_RelayAgainstRawSends)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace relaybench
